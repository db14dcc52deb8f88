// The peaks behind the strip's picture: the lowest and highest sample of each column's stretch of
// a wave's samples, read a block at a time and never held whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

// One column's lowest and highest sample; a column without samples is silent.
struct StripPeak {
    static constexpr std::uint8_t SILENCE = 128;
    std::uint8_t low = SILENCE;
    std::uint8_t high = SILENCE;
};

// The peaks of columns equal stretches of samples sample bytes from offset in wave: the samples
// i with i * columns / samples == c make column c. What the file lacks stays silent. Empty when
// stop is set on the way.
std::vector<StripPeak> findpeaks(const std::filesystem::path& wave, std::uint64_t offset,
                                 std::uint64_t samples, int columns, const std::atomic<bool>& stop);
