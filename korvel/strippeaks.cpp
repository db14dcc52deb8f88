#include "korvel/strippeaks.h"

#include "zav/system/binaryfile.h"

#include <algorithm>
#include <exception>

namespace {

constexpr std::size_t READ_BLOCK = 1 << 20;

// The first sample of each column and, last, the end: column c starts at ceil(c * samples /
// columns).
std::vector<std::uint64_t> columnstarts(std::uint64_t samples, int columns) {
    std::vector<std::uint64_t> starts(static_cast<std::size_t>(columns) + 1);
    const auto count = static_cast<std::uint64_t>(columns);
    for (std::uint64_t c = 0; c <= count; ++c) {
        // c * samples fits: a wave holds fewer than 2^32 samples, a strip a few thousand columns.
        starts[c] = (c * samples + count - 1) / count;
    }
    return starts;
}

// Widens low and high to the bytes; a plain loop, which the compiler turns into vector
// instructions (this file is built for it: the strip of a long recording is read at about the
// speed of its file).
void widen(const std::uint8_t* bytes, std::size_t count, std::uint8_t& low, std::uint8_t& high) {
    std::uint8_t lowest = low;
    std::uint8_t highest = high;
    for (std::size_t i = 0; i < count; ++i) {
        lowest = std::min(lowest, bytes[i]);
        highest = std::max(highest, bytes[i]);
    }
    low = lowest;
    high = highest;
}

} // namespace

std::vector<StripPeak> findpeaks(const std::filesystem::path& wave, std::uint64_t offset,
                                 std::uint64_t samples, int columns,
                                 const std::atomic<bool>& stop) {
    if (columns < 1) {
        return {};
    }
    // Columns not reached yet are empty: their low lies above their high.
    std::vector<StripPeak> peaks(static_cast<std::size_t>(columns), StripPeak{UINT8_MAX, 0});
    const std::vector<std::uint64_t> starts = columnstarts(samples, columns);
    try {
        zav::BinaryFile in(wave, zav::BinaryFile::Mode::Read);
        in.seek(static_cast<std::int64_t>(offset));
        std::vector<std::uint8_t> block(READ_BLOCK);
        std::size_t column = 0;
        for (std::uint64_t done = 0; done < samples;) {
            if (stop) {
                return {};
            }
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(READ_BLOCK, samples - done));
            const std::size_t got = in.read(block.data(), want);
            // The block, one column's part at a time.
            for (std::uint64_t at = done; at < done + got;) {
                while (starts[column + 1] <= at) {
                    ++column;
                }
                const std::uint64_t until = std::min<std::uint64_t>(starts[column + 1], done + got);
                widen(block.data() + (at - done), static_cast<std::size_t>(until - at),
                      peaks[column].low, peaks[column].high);
                at = until;
            }
            if (got < want) {
                break;
            }
            done += got;
        }
    } catch (const std::exception&) {
        // A wave that went away meanwhile: the picture stays silent where it could not be read.
    }
    for (StripPeak& peak : peaks) {
        if (peak.low > peak.high) {
            peak = StripPeak{};
        }
    }
    return peaks;
}
