// Running a built program through a POSIX shell.
#include "programrun.h"

#include "testfiles.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// A file that cannot be opened gives empty text.
static std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool posixshell() {
    return true;
}

ProgramRun runprogram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::string& shellprefix) {
    TempDir outputs;
    // The cd happens in the command's own shell, so the test's working folder stays as it was.
    std::string command = "cd " + quoted(folder) + " && " + shellprefix + quoted(program);
    for (const std::string& arg : args) {
        command += " " + quoted(std::filesystem::path(arg));
    }
    command += " >" + quoted(outputs / "out") + " 2>" + quoted(outputs / "err") + " </dev/null";
    const int status = run(command);
    return {status, slurp(outputs / "out"), slurp(outputs / "err")};
}

long peakmemorykb(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& folder) {
    std::vector<std::string> words{program.string()};
    // All words must be in place before argv takes pointers into them, since a growing vector
    // would move the strings.
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // execv runs after the chdir and does not search PATH, so a relative program path counts
        // from folder.
        if (chdir(folder.c_str()) == 0) {
            execv(argv[0], argv.data());
        }
        // _exit leaves the parent's copied stdio buffers unflushed and its exit handlers unrun;
        // 127 then becomes -1 below.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, not a maximum over earlier ones.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

} // namespace testing_support
