// Splitting the transfer file of a folder: its disk into result/ of the same folder, with the
// disk images asked for.
#pragma once

#include "zav/write/diskimages.h"

#include <cstdint>
#include <filesystem>

namespace zav {

// Refuses a transfer file of size bytes that holds less than a whole disk. Raises IoError
// naming it.
void check_transfer_size(const std::filesystem::path& transfer, std::uintmax_t size);

// Splits basedir/tempdisk.dat; false when there is none. A transfer file shorter than a whole
// one is refused before anything is created. Raises IoError.
bool splittransfer(const std::filesystem::path& basedir, ImageKinds images);

} // namespace zav
