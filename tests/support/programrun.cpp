/*
 * Runs a program through the shell with its output sent to files in a temporary folder, then
 * returns those files' text with the status.
 */
#include "programrun.h"

#include "testfiles.h"

#include <fstream>
#include <sstream>

namespace testing_support {

static std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun runprogram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::string& shellprefix) {
    TempDir outputs;
    // The && keeps the program from starting when the folder cannot be entered.
    std::string command = "cd " + quoted(folder) + " && " + shellprefix + quoted(program);
    for (const std::string& arg : args) {
        command += " " + quoted(std::filesystem::path(arg));
    }
    // Empty input gives a program that reads it end of file instead of a wait.
    command += " >" + quoted(outputs / "out") + " 2>" + quoted(outputs / "err") + " </dev/null";
    const int status = run(command);
    return {status, slurp(outputs / "out"), slurp(outputs / "err")};
}

} // namespace testing_support
