// The RIFF WAVE layout of an 8-bit unsigned mono wave: the header that the import writes and
// the fields that the wave scan reads.
#pragma once

#include "zav/format/littleendian.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zav::riff {

// A RIFF chunk's size field holds 32 bits, but readers take it as signed: 2 GiB is the end.
constexpr std::uint32_t LARGEST_DATA = 0x7FFFFFFF;

// "RIFF", its size, "WAVE", a 16-byte "fmt " chunk and the "data" chunk's header.
struct WaveHeader {
    std::array<char, 4> riff;
    Le32 riffsize;
    std::array<char, 8> wavefmt; // "WAVEfmt "
    Le32 formatsize;
    Le16 formattag;
    Le16 channels;
    Le32 rate;
    Le32 bytespersecond;
    Le16 blockalign;
    Le16 bitspersample;
    std::array<char, 4> data;
    Le32 datasize;
};
static_assert(sizeof(WaveHeader) == 44, "an 8-bit mono wave's header is 44 bytes");

// Offsets of the fields that a reader of any wave looks at.
constexpr std::size_t WAVE_OFFSET = 8; // "WAVEfmt "
constexpr std::size_t WAVEFMT_BYTES = 8;
constexpr std::size_t RATE_OFFSET = 24; // the format chunk's rate, when it comes first
static_assert(WAVE_OFFSET == offsetof(WaveHeader, wavefmt) &&
              RATE_OFFSET == offsetof(WaveHeader, rate));

// The header of an 8-bit unsigned mono PCM wave of samples bytes at rate.
WaveHeader eightbitmono(std::uint32_t rate, std::uint32_t samples);

// Whether a wave's first size bytes open as an 8-bit unsigned mono wave: "RIFF", "WAVE" and a
// format chunk of at least 16 bytes saying PCM, one channel, 8 bits a sample. Whatever follows,
// every reader takes such a wave's samples as bytes.
bool opens_as_eight_bit_mono(const std::uint8_t* header, std::size_t size);

// Whether a file's first size bytes open as a RIFF WAVE of any kind: "RIFF", then "WAVE".
bool opens_as_riff_wave(const std::uint8_t* header, std::size_t size);

// A LIST chunk of type INFO holding the title (INAM) as a zero-ended text; empty for no title.
std::vector<std::uint8_t> infochunk(const std::string& title);

} // namespace zav::riff
