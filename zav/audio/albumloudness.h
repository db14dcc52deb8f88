// One loudness for an album: its recordings measured as one programme (EBU R 128 over all of
// them together) and one gain for all, so that the album reaches its target and the differences
// between its recordings stay as they were.
#pragma once

#include "zav/audio/audioimport.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace zav::audioimport {

// A recording as it will be imported: what it holds, and its rate and range in settings.
struct PlannedImport {
    std::filesystem::path recording;
    Source source;
    Settings settings;
};

struct AlbumLoudness {
    std::optional<double> measured; // the album's, in LUFS; nothing for one too quiet to measure
    ChainGains gains;               // what brings it to the target, before and after the compressor
    std::vector<std::optional<double>> own;     // each recording's loudness as it came
    std::vector<std::optional<double>> reached; // and with the album's gains
    // Recordings that could not be measured (damaged, unreadable): why; they are left out.
    std::vector<std::optional<Message>> failed;
};

// Measures the recordings, two at a time, through the chain as far as the gain (and, with the
// compressor, once more through it) and comes to the gains that bring the album to target.
// A recording that cannot be read is left out of the album, with its reason; Cancelled is
// raised.
AlbumLoudness measurealbum(const std::vector<PlannedImport>& recordings, double target,
                           const Watch& watch);

} // namespace zav::audioimport
