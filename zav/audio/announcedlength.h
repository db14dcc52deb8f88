// The length of its sample data that a recording's own header announces, for the formats whose
// header gives it as a chunk size: RIFF WAVE, RF64, Sony Wave64 and AIFF. libsndfile shortens
// an announced length that the file falls short of without a word; this is what it said.
#pragma once

#include "zav/audio/recording.h"
#include <cstdint>

#include <filesystem>
#include <optional>

namespace zav::audioimport {

// What the header announces of the sample data.
struct AnnouncedData {
    // Its size in bytes; nothing for another format or a header that announces no length (the
    // marks that writers to a pipe leave).
    std::optional<std::uint64_t> bytes;
    // The file ends inside the data chunk's own header: samples were to follow, none can.
    bool headercut = false;
};

// Raises IoError.
AnnouncedData announced_data_bytes(const Recording& recording);

} // namespace zav::audioimport
