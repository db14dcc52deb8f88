/*
 * Builds Hobeta headers and writes them with their file bodies. savehobeta takes the body from
 * memory and copyhobeta from an open file, but both get the header from makeheader and the file
 * name from the header's padded name. The body's size follows from the sector count, not from the
 * length field.
 */
#include "zav/format/hobeta.h"

#include "zav/format/geometry.h"
#include "zav/system/wholefile.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace zav::hobeta {

namespace {
constexpr std::uint32_t CHECKSUM_FACTOR = 257;
constexpr std::uint32_t CHECKSUM_OFFSET = 105;
} // namespace

std::uint16_t hobetachecksum(const std::uint8_t* first15) {
    // The sum is at most 15 * 255 = 3,825, so the product fits easily in 32 bits and only the
    // final cast drops bits.
    const std::uint32_t sum = std::accumulate(first15, first15 + CHECKSUMMED_BYTES, 0u);
    return static_cast<std::uint16_t>(sum * CHECKSUM_FACTOR + CHECKSUM_OFFSET);
}

Header makeheader(std::string_view name, char type, std::uint16_t start, std::uint16_t length,
                  std::uint8_t sectors) {
    Header header{};
    // Spaces go in first, so a name shorter than 8 characters is padded by whatever the copy
    // leaves.
    header.name.fill(' ');
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), NAME_BYTES), header.name.begin());
    header.type = type;
    header.start.set(start);
    header.length.set(length);
    header.zero = 0;
    header.sectors = sectors;
    // Must come last: the sum covers name, type, start, length, zero and sectors, which lie in the
    // header's first 15 bytes.
    header.checksum.set(hobetachecksum(reinterpret_cast<const std::uint8_t*>(&header)));
    return header;
}

std::string filename(std::string_view name, char type) {
    return std::string(name) + ".$" + type;
}

Header savehobeta(const std::filesystem::path& dir, std::string_view name, char type,
                  std::uint16_t start, std::uint16_t length, std::uint8_t sectors,
                  const std::uint8_t* body) {
    const Header header = makeheader(name, type, start, length, sectors);
    // body must hold sectors * 256 bytes, even where length is smaller.
    writewholefile(dir / filename(std::string_view(header.name.data(), header.name.size()), type),
                   {{&header, sizeof header}, {body, std::size_t{sectors} * BYTES_PER_SECTOR}});
    return header;
}

Header copyhobeta(const std::filesystem::path& dir, std::string_view name, char type,
                  std::uint16_t start, std::uint16_t length, std::uint8_t sectors,
                  BinaryFile& source, std::uint64_t offset) {
    const Header header = makeheader(name, type, start, length, sectors);
    WholeFile whole(dir / filename(std::string_view(header.name.data(), header.name.size()), type));
    whole.write(&header, sizeof header);
    const std::uint64_t bytes = std::uint64_t{sectors} * BYTES_PER_SECTOR;
    // Checked before commit, so a source that ends early raises the error without the file being
    // committed.
    if (whole.copyfrom(source, offset, bytes) != bytes) {
        throw IoError(Say::CannotRead, source.path(), Say::FileEndedEarly);
    }
    whole.commit(true);
    return header;
}

} // namespace zav::hobeta
