// A read-only stream over bytes in memory (memorystream_posix.cpp, memorystream_windows.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace zav {

// A stream reading bytes, which must outlive it; nullptr (and errno) when it cannot be made.
std::FILE* openmemory(std::span<const std::uint8_t> bytes);

} // namespace zav
