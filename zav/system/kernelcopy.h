// Copying bytes from one open file into another inside the kernel, where the system can
// (copy_file_range on Linux), without passing them through the program's memory.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zav {

// Copies up to count bytes of source from offset to target at its position, which moves on by
// the bytes copied (target must be unbuffered, so that its stream holds nothing of its own).
// Returns the bytes copied (fewer where source ends), or -1 when the kernel cannot copy between
// these files (not on this system, across file systems, a file type it does not take, any
// error): the caller then goes on the ordinary way, which also reports any error properly.
// Source's position is neither used nor changed.
std::int64_t kernelcopy(std::FILE* source, std::uint64_t offset, std::FILE* target,
                        std::uint64_t count);

} // namespace zav
