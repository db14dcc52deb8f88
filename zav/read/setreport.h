// What a set of disks is, said as messages: a line for each disk, and its length.
#pragma once

#include "zav/read/diskset.h"
#include "zav/system/message.h"

#include <vector>

namespace zav {

// 'disk 2  "SONG"  03:12  11025 Hz  160 tracks  result/disk2_1, result/disk2_2', a missing
// half or disk said as such.
Message listline(const SetDisk& disk);

// "3 disks, 04:05 at 11025 Hz": the chosen disks and the time they play.
Message setlength(const DiskSet& set);

// The list: each chosen disk, then whether the set is whole (its length) or what it lacks.
std::vector<Message> setlist(const DiskSet& set);

} // namespace zav
