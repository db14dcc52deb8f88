// SCL images: "SINCLAIR", the number of files, a 14-byte entry per file (its Hobeta header's
// first 13 bytes and its sector count), every file's sectors in catalogue order, and a 32-bit
// little-endian sum of all the bytes before it.
#pragma once

#include "zav/format/geometry.h"
#include "zav/format/hobeta.h"
#include "zav/format/littleendian.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zav::scl {

constexpr std::array<char, 8> SIGNATURE = {'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R'};
constexpr int MAX_FILES = 255;

struct Entry {
    std::array<char, hobeta::NAME_BYTES> name;
    char type;
    Le16 start;
    Le16 length;
    std::uint8_t sectors;
};
static_assert(sizeof(Entry) == 14, "an SCL entry is 14 bytes");

class Image {
public:
    // Starts an image without files; the memory of earlier ones is reused.
    void clear();

    // Adds a file and its body (header.sectors * 256 bytes). Raises TooLargeError past 255
    // files.
    void addfile(const hobeta::Header& header, const std::uint8_t* body);

    // The whole image: signature, count, entries, bodies and checksum.
    std::vector<std::uint8_t> bytes() const;

    // Writes the image file, whole or not at all. Raises IoError on any failure.
    void save(const std::filesystem::path& file) const;

private:
    std::vector<Entry> entries_;
    std::vector<std::uint8_t> bodies_;
};

} // namespace zav::scl
