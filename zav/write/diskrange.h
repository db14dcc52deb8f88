// The disks of a loaded wave written one after another, each through the one disk writer:
// samples the wave holds whole are taken from where they lie, the padded last disk goes through
// databuf as the window's Save does.
#pragma once

#include "zav/format/diskheader.h"
#include "zav/write/diskprep.h"
#include "zav/write/diskwriter.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace zav {

// Writes disks first to last of prep's loaded wave with the header texts, telling written each
// disk's files. Returns the disk the wave ends before (nothing written from it on), or nothing
// when all were written. Raises IoError.
std::optional<int> writediskrange(
    DiskPrep& prep, const HeaderTexts& texts, DiskWriter& writer, int first, int last,
    const std::function<void(int disk, const std::vector<std::filesystem::path>& files)>& written);

} // namespace zav
