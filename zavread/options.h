// zavread's command line.
#pragma once

#include "zav/cli/commandline.h"
#include "zav/cli/exitstatus.h"
#include <cstdint>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zavread {

using zav::EXIT_FAILED;
using zav::EXIT_OK;
using zav::EXIT_USAGE;

struct Options : zav::CommonOptions {
    std::vector<std::filesystem::path> sources;
    std::filesystem::path output; // empty: named after the track name
    bool force = false;
    int first = 1;
    int last = 0; // 0: to the end of the set
    std::optional<std::uint32_t> rate;
    bool allowgaps = false;
    bool list = false;
};

using zav::UsageError;

// Reads the command line; raises UsageError.
Options parseoptions(int argc, char* argv[]);

std::string usagetext();

} // namespace zavread
