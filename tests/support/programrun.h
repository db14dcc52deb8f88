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

// Whether programs run through a POSIX shell here, so that a shell prefix (a ulimit) works.
bool posixshell();

// Runs program with args in folder; shellprefix goes before the command (a ulimit, say; POSIX
// only). On Windows a program named without a folder is the one beside the test program, and
// the output comes back with CR LF made LF.
ProgramRun runprogram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::string& shellprefix = "");

// Runs program with args in folder, its output discarded, and returns its peak resident memory
// in kilobytes (negative when it could not be run or did not exit with 0).
long peakmemorykb(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::filesystem::path& folder);

} // namespace testing_support

// Skips a test that needs what only POSIX systems have, saying what.
#define SKIP_UNLESS_POSIX(what)                                                                    \
    do {                                                                                           \
        if (!testing_support::posixshell()) {                                                      \
            GTEST_SKIP() << "POSIX only: " << what;                                                \
        }                                                                                          \
    } while (false)
