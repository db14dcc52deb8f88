// Running a built program in a folder and keeping what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Runs program with args in folder; shellprefix goes before the command (a ulimit, say).
ProgramRun runprogram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::string& shellprefix = "");

} // namespace testing_support
