/*
 * Builds the run of environment assignments that stands before a program in a shell command, and
 * reads a report file back line by line. The assignments end in a space, so the program's name can
 * follow directly.
 */
#include "autopilotrun.h"

#include "testfiles.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace testing_support {

std::string autopilot_settings(const std::filesystem::path& autopilot,
                               const std::filesystem::path& wave,
                               const std::filesystem::path& report) {
    std::string settings = "QT_QPA_PLATFORM=offscreen LD_PRELOAD=" + quoted(autopilot) +
                           " KORVEL_AUTOPILOT_WAVE=" + quoted(wave) +
                           " KORVEL_AUTOPILOT_REPORT=" + quoted(report) + " ";
    // A variable that is unset in this process adds nothing to the command.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            std::string setting = value;
            // Options are parted by colons: "detect_leaks=0" becomes
            // "detect_leaks=0:verify_asan_link_order=0".
            if (std::string_view(name) == "ASAN_OPTIONS") {
                setting += ":verify_asan_link_order=0";
            }
            settings += std::string(name) + "=" + testing_support::quoted(setting) + " ";
        }
    }
    return settings;
}

// A report that cannot be opened gives an empty list, not an error.
std::vector<std::string> readreport(const std::filesystem::path& report) {
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace testing_support
