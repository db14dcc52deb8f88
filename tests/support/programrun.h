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

// Runs program with args in folder, its output discarded, and returns its peak resident memory
// in kilobytes (negative when it could not be run or did not exit with 0).
long peakmemorykb(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& folder);

} // namespace testing_support
