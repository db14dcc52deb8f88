// MPEG audio streams: whether a file announces its exact length in a Xing, Info or VBRI header
// in its first frame, behind any ID3v2 tag.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zav::mpegframe {

// Bytes an ID3v2 tag takes at the start of a file (0 when there is none), from its first 10.
std::size_t id3v2bytes(const std::uint8_t* first10, std::size_t size);

// Whether a file's first bytes look like MPEG audio: an ID3v2 tag or a frame header.
bool looksmpeg(const std::uint8_t* first, std::size_t size);

// Whether the bytes from the first frame on hold a Xing or Info header with a frame count, or
// a VBRI header.
bool announcesframes(const std::uint8_t* frame, std::size_t size);

} // namespace zav::mpegframe
