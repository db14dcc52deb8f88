// zavconv's command line.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/audio/recordingpart.h"
#include "zav/cli/commandline.h"
#include "zav/cli/exitstatus.h"
#include "zav/format/geometry.h"
#include "zav/format/systemtexts.h"
#include "zav/write/diskimages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zavconv {

using zav::EXIT_FAILED;
using zav::EXIT_OK;
using zav::EXIT_USAGE;

using zav::LARGEST_RATE;
using zav::LAST_DISK;
constexpr int SMALLEST_TARGET_RATE = zav::SMALLEST_CONVERTED_RATE;

struct Options : zav::CommonOptions {
    std::filesystem::path wave;                    // the first recording
    std::vector<std::filesystem::path> recordings; // all of them, in playing order
    bool album = false;                            // several, or a folder, playlist or cue sheet
    int disk = 0;                                  // 0: every disk of the wave
    std::string name = zav::DEFAULT_TRACK_NAME;
    std::optional<std::string> names; // a pattern that makes the names from the tags
    std::optional<std::string> time;  // default: the scan's "TIME: mm:ss"
    std::optional<std::string> rate;  // default: the scanned rate
    std::filesystem::path output;     // empty: the current folder
    std::optional<int> resample;      // the rate a recording is converted to, if not the default
    bool dither = true;
    bool normalize = false;              // the highest peak to full scale before quantising
    double gaindb = 0;                   // a fixed gain before quantising
    std::optional<double> loudness;      // an integrated loudness to reach, in LUFS
    std::optional<double> albumloudness; // the same for an album as one programme
    bool fill = false;     // the highest rate that needs no more disks than --resample's
    zav::PartRequest part; // --start, --end, --trim-silence, --fit and --max-rate
    bool dryrun = false;   // the plan printed, nothing written
    zav::audioimport::Sound sound;
    zav::ImageKinds images;
    std::filesystem::path gotek;        // a folder of TRD images for a Gotek drive, if any
    bool gotekindex = false;            // named DSKA0000.trd, ... there
    std::filesystem::path greaseweazle; // a folder of images and scripts for Greaseweazle, if any
    bool replace = false;               // an earlier set of floppies there is removed first
    bool floppies() const { return !gotek.empty() || !greaseweazle.empty(); }
    bool info = false;
};

using zav::UsageError;

// Reads the command line; raises UsageError.
Options parseoptions(int argc, char* argv[]);

std::string usagetext();

} // namespace zavconv
