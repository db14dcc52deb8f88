// The run of a script on POSIX systems: a process group of its own, led by the script. An
// executable script is run as a program, so its "#!" line chooses the interpreter; any other
// is read by /bin/sh.
#include "korvel/scriptrun.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* SHELL = "/bin/sh";
constexpr const char* NULL_DEVICE = "/dev/null";
constexpr mode_t LOG_MODE = 0600;

bool runsasprogram(const std::filesystem::path& script) {
    if (::access(script.c_str(), X_OK) != 0) {
        return false;
    }
    std::array<char, 2> start{};
    std::ifstream(script, std::ios::binary).read(start.data(), start.size());
    return start[0] == '#' && start[1] == '!';
}

class ProcessGroupRun : public ScriptRun {
public:
    explicit ProcessGroupRun(pid_t leader) : leader_(leader) {}

    bool ended() override {
        if (!reaped_) {
            int status = 0;
            const pid_t done = ::waitpid(leader_, &status, WNOHANG);
            reaped_ = done == leader_ || (done < 0 && errno == ECHILD);
            if (!reaped_) {
                return false;
            }
        }
        // The group outlives its leader while a job the script started in it is still going.
        return ::kill(-leader_, 0) != 0 && errno == ESRCH;
    }

private:
    pid_t leader_;
    bool reaped_ = false;
};

// posix_spawn's attributes and file actions, released however the start goes.
struct SpawnSetup {
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

} // namespace

std::unique_ptr<ScriptRun> ScriptRun::start(const std::filesystem::path& folder,
                                            const std::filesystem::path& script,
                                            const std::filesystem::path& log, std::string& error) {
    SpawnSetup setup;
    // A group of its own (led by the script), with the signals korvel catches back at their
    // defaults and nothing blocked.
    sigset_t defaults;
    sigset_t none;
    sigfillset(&defaults);
    sigemptyset(&none);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                                    POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, NULL_DEVICE, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_APPEND | O_CREAT, LOG_MODE);
    posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);

    // As a program: its own path, "./conv.bat" to itself. Else, as before, "sh conv.bat".
    const std::filesystem::path path = folder / script.filename();
    std::string programname = "./" + script.filename().string();
    std::string scriptname = script.filename().string();
    std::string shell = SHELL;
    const bool program = runsasprogram(path);
    std::array<char*, 3> arguments{};
    if (program) {
        arguments = {programname.data(), nullptr, nullptr};
    } else {
        arguments = {shell.data(), scriptname.data(), nullptr};
    }
    const char* executable = program ? path.c_str() : SHELL;
    pid_t pid = 0;
    if (const int failure = posix_spawn(&pid, executable, &setup.actions, &setup.attributes,
                                        arguments.data(), environ)) {
        error = std::strerror(failure);
        return nullptr;
    }
    return std::make_unique<ProcessGroupRun>(pid);
}
