// zavread's command line.
#pragma once

#include "zav/commandline.h"
#include <cstdint>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zavread {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILURE_TO_READ = 1; // a file not read or written, a set not whole
constexpr int EXIT_USAGE = 2;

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
