// The splitter's plan: the sixteen Hobeta files that one ZAV disk (a 128-byte disk header and
// 819,200 sample bytes) becomes, eight for each half, and what each holds. It plans only; the
// disk writer fetches the bytes, wherever they lie.
#pragma once

#include "zav/format/geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zav {

// The largest body of a file (255 sectors, 65,280 bytes): the buffer one file's bytes pass
// through when they must be in memory.
constexpr int SECBUF_BYTES =
    *std::max_element(SAMPLE_FILE_SECTORS.begin(), SAMPLE_FILE_SECTORS.end()) * BYTES_PER_SECTOR;

// A header file holds the disk header followed by zero bytes, one sector long.
constexpr std::uint16_t HEADER_FILE_LENGTH = BYTES_PER_SECTOR;
constexpr std::uint8_t HEADER_FILE_SECTORS = 1;

// One Hobeta file of a half; every one is named HOBETA_NAME.
struct PlannedFile {
    int half; // 1 or 2
    char type;
    std::uint16_t start;
    std::uint16_t length;
    std::uint8_t sectors;
    bool header;                // the disk header file; else a sample file
    std::uint32_t sampleoffset; // a sample file's first byte among the disk's sample bytes
    std::uint32_t bytes() const { return std::uint32_t{sectors} * BYTES_PER_SECTOR; }
};

constexpr int FILES_PER_DISK = HALVES * FILES_PER_HALF;
using DiskPlan = std::array<PlannedFile, FILES_PER_DISK>;

// The files of a disk in the order they are written: both header files, then the sample files
// of half 1 and those of half 2, which hold the disk's sample bytes in order.
constexpr DiskPlan splitplan() {
    DiskPlan plan{};
    std::size_t next = 0;
    for (int half = 1; half <= HALVES; ++half) {
        plan[next++] = {half,
                        HEADER_FILE_TYPE,
                        half == 1 ? FIRST_HALF_HEADER_START : SECOND_HALF_HEADER_START,
                        HEADER_FILE_LENGTH,
                        HEADER_FILE_SECTORS,
                        true,
                        0};
    }
    std::uint32_t offset = 0;
    for (int half = 1; half <= HALVES; ++half) {
        char type = FIRST_SAMPLE_FILE_TYPE;
        for (const int sectors : SAMPLE_FILE_SECTORS) {
            plan[next++] = {half, type++, 0, 0, static_cast<std::uint8_t>(sectors), false, offset};
            offset += static_cast<std::uint32_t>(sectors) * BYTES_PER_SECTOR;
        }
    }
    return plan;
}

} // namespace zav
