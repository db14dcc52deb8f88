// A set of ZAV disks written back as one 8-bit mono wave.
#pragma once

#include "zav/read/diskset.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace zav {

// Writes the samples of the set's disks in order as an 8-bit unsigned mono RIFF WAVE at the
// set's rate, with the track name as its title in a LIST INFO chunk behind the samples. The wave
// is written whole or not at all; an earlier file of that name is replaced only when replace is
// set, and only a regular file that is none of the sources (the files named, the set's files,
// the files in a folder named or one of its half folders). progress gets percentages. Raises
// IoError, SourceError.
void writesetwave(const DiskSet& set, const std::filesystem::path& wave, bool replace,
                  const std::vector<std::filesystem::path>& sources,
                  const std::function<void(int)>& progress);

} // namespace zav
