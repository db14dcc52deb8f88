// The length of its sample data that a recording's own header announces, for the formats whose
// header gives it as a chunk size: RIFF WAVE, RF64, Sony Wave64 and AIFF. libsndfile shortens
// an announced length that the file falls short of without a word; this is what it said.
#pragma once

#include "zav/audio/recording.h"
#include <cstdint>

#include <filesystem>
#include <optional>

namespace zav::audioimport {

// The sample data's size in bytes as the header announces it; nothing for another format or a
// header that announces no length (the marks that writers to a pipe leave). Raises IoError.
std::optional<std::uint64_t> announced_data_bytes(const Recording& recording);

} // namespace zav::audioimport
