// zavconv's command line.
#pragma once

#include "zav/audioimport.h"
#include "zav/commandline.h"
#include "zav/diskimages.h"
#include "zav/geometry.h"
#include "zav/systemtexts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zavconv {

constexpr int EXIT_OK = 0;
constexpr int EXIT_IO_FAILURE = 1;
constexpr int EXIT_USAGE = 2;

using zav::LAST_DISK;
constexpr int LARGEST_RATE = zav::audioimport::LARGEST_RATE;
constexpr int SMALLEST_TARGET_RATE = zav::audioimport::SMALLEST_RATE;

struct Options : zav::CommonOptions {
    std::filesystem::path wave;
    int disk = 0; // 0: every disk of the wave
    std::string name = zav::DEFAULT_TRACK_NAME;
    std::optional<std::string> time; // default: the scan's "TIME: mm:ss"
    std::optional<std::string> rate; // default: the scanned rate
    std::filesystem::path output;    // empty: the current folder
    std::optional<int> resample;     // the rate a recording is converted to, if not the default
    bool dither = true;
    zav::ImageKinds images;
    bool info = false;
};

using zav::UsageError;

// Reads the command line; raises UsageError.
Options parseoptions(int argc, char* argv[]);

std::string usagetext();

} // namespace zavconv
