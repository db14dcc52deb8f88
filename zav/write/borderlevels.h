// How loud a recording is where one disk ends and the next begins: the level of the last 50 ms
// of each disk but the last, so that a person can see a border that falls in a loud passage
// (where a floppy is swapped mid-phrase) before writing floppies.
#pragma once

#include "zav/system/message.h"
#include "zav/write/diskprep.h"

#include <vector>

namespace zav {

// The time before a border whose level is said.
constexpr double BORDER_SECONDS = 0.050;

// One line for each border of prep's loaded wave at rate: "Last 50 ms of disk 1: -12.3 dBFS"
// (the RMS of its samples about the midpoint), "... : silence". Raises IoError.
std::vector<Message> borderlevels(const DiskPrep& prep, int rate);

} // namespace zav
