// Work over a list on both cores: an album's recordings two at a time.
#pragma once

#include <cstddef>
#include <functional>

namespace zav {

// Calls work for each index below count, on two threads, each taking the next index as it
// finishes one; returns when all are done. The first exception a call raises is raised again
// here once both threads have stopped (the other thread takes no new index after it).
void twoatatime(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace zav
