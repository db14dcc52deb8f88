// How many files a program may hold open at once beside the few it opens for itself: a reader
// that keeps each file it has looked at open, to read the rest of it later from the same handle,
// keeps no more than this.
#pragma once

#include <cstddef>

namespace zav {

// Raises the process's limit on open files as far as the system lets it, once, and gives how
// many may be kept open under it.
std::size_t files_kept_open_at_most();

} // namespace zav
