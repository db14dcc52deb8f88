// A set of ZAV disks written back as one 8-bit mono wave.
#pragma once

#include "zav/diskset.h"

#include <filesystem>
#include <functional>

namespace zav {

// Writes the samples of the set's disks in order as an 8-bit unsigned mono RIFF WAVE at the
// set's rate, with the track name as its title in a LIST INFO chunk behind the samples. The wave
// is written whole or not at all; an earlier file of that name is replaced only when replace is
// set. progress gets percentages. Raises IoError, SourceError.
void writesetwave(const DiskSet& set, const std::filesystem::path& wave, bool replace,
                  const std::function<void(int)>& progress);

} // namespace zav
