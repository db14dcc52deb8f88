/*
 * Cuts one disk's sample stream into the files of its two halves. writedisk announces the disk,
 * sends both header files and then runs writehalf for each half, so the samples are taken strictly
 * in order, half 1 first. One buffer serves every file in turn, so a body pointer handed to the
 * output holds good only until the next file is made.
 */
#include "zav/splitter.h"

#include <cstring>

namespace zav {

namespace {
constexpr std::uint16_t HEADER_FILE_LENGTH = 256;
constexpr std::uint8_t HEADER_FILE_SECTORS = 1;
} // namespace

void Splitter::writehalf(int half, const BlockReader& read, SplitOutput& output,
                         const BlockLocator& locate) {
    const bool copying = locate && output.copiesfromfiles();
    char type = FIRST_SAMPLE_FILE_TYPE;
    for (const int sectors : SAMPLE_FILE_SECTORS) {
        const auto bytes = static_cast<std::size_t>(sectors) * BYTES_PER_SECTOR;
        const auto count = static_cast<std::uint8_t>(sectors);
        // A successful locate has already moved past these bytes, so read must not run for the
        // same file. The choice is made anew for each file.
        if (const std::optional<FileRange> in = copying ? locate(bytes) : std::nullopt) {
            output.savefile(half, {type++, 0, 0, count, nullptr, in});
            continue;
        }
        read(secbuf.data(), bytes);
        output.savefile(half, {type++, 0, 0, count, secbuf.data()});
    }
}

void Splitter::writedisk(const ZavHeader& header, const BlockReader& read, SplitOutput& output,
                         const BlockLocator& locate) {
    output.startdisk(disknumber(header));
    // Both $1 files hold the disk header followed by zero bytes, one sector long.
    std::fill(secbuf.begin(), secbuf.begin() + BYTES_PER_SECTOR, 0);
    std::memcpy(secbuf.data(), &header, sizeof header);
    output.savefile(1, {HEADER_FILE_TYPE, FIRST_HALF_HEADER_START, HEADER_FILE_LENGTH,
                        HEADER_FILE_SECTORS, secbuf.data()});
    output.savefile(HALVES, {HEADER_FILE_TYPE, SECOND_HALF_HEADER_START, HEADER_FILE_LENGTH,
                             HEADER_FILE_SECTORS, secbuf.data()});
    writehalf(1, read, output, locate);
    writehalf(HALVES, read, output, locate);
}

} // namespace zav
