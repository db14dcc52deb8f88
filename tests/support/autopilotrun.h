// Starting a real korvel under the preloaded test autopilot, which picks a wave in the real
// file dialog, saves disk 1 and writes what the window showed to a report file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The environment settings for such a run, to stand before the program in a shell command:
// the offscreen platform, the autopilot, the wave, the report file and the sanitizers' settings
// of this run (the autopilot is preloaded before the sanitizers' runtime, which they allow here).
std::string autopilot_settings(const std::filesystem::path& autopilot,
                               const std::filesystem::path& wave,
                               const std::filesystem::path& report);

// The report's lines: the error boxes' texts ("error box: ..."), then the message list.
std::vector<std::string> readreport(const std::filesystem::path& report);

} // namespace testing_support
