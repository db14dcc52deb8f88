#include "zav/splitter.h"

#include <cstring>

namespace zav {

namespace {
constexpr std::uint16_t HEADER_FILE_LENGTH = 256;
constexpr std::uint8_t HEADER_FILE_SECTORS = 1;
} // namespace

void Splitter::writehalf(int half, const BlockReader& read, SplitOutput& output) {
    char type = FIRST_SAMPLE_FILE_TYPE;
    for (const int sectors : SAMPLE_FILE_SECTORS) {
        read(secbuf.data(), static_cast<std::size_t>(sectors) * BYTES_PER_SECTOR);
        output.savefile(half, {type++, 0, 0, static_cast<std::uint8_t>(sectors), secbuf.data()});
    }
}

void Splitter::writedisk(const ZavHeader& header, const BlockReader& read, SplitOutput& output) {
    output.startdisk(disknumber(header));
    // Both $1 files hold the disk header followed by zero bytes, one sector long.
    std::fill(secbuf.begin(), secbuf.begin() + BYTES_PER_SECTOR, 0);
    std::memcpy(secbuf.data(), &header, sizeof header);
    output.savefile(1, {HEADER_FILE_TYPE, FIRST_HALF_HEADER_START, HEADER_FILE_LENGTH,
                        HEADER_FILE_SECTORS, secbuf.data()});
    output.savefile(HALVES, {HEADER_FILE_TYPE, SECOND_HALF_HEADER_START, HEADER_FILE_LENGTH,
                             HEADER_FILE_SECTORS, secbuf.data()});
    writehalf(1, read, output);
    writehalf(HALVES, read, output);
}

} // namespace zav
