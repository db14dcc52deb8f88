// Hobeta files: a TR-DOS file behind a 17-byte header with a checksum, named "NAME.$T".
#pragma once

#include "zav/format/littleendian.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zav {
class BinaryFile;
}

namespace zav::hobeta {

constexpr int NAME_BYTES = 8;
constexpr int CHECKSUMMED_BYTES = 15;
constexpr int MAX_SECTORS = 255;

struct Header {
    std::array<char, NAME_BYTES> name;
    char type;
    Le16 start;
    Le16 length;
    std::uint8_t zero;
    std::uint8_t sectors;
    Le16 checksum;
};
static_assert(sizeof(Header) == 17, "a Hobeta header is 17 bytes");

// The checksum of the first 15 header bytes: their sum times 257 plus 105, low 16 bits.
std::uint16_t hobetachecksum(const std::uint8_t* first15);

// The header of a file; name is padded with spaces (or cut) to 8 characters.
Header makeheader(std::string_view name, char type, std::uint16_t start, std::uint16_t length,
                  std::uint8_t sectors);

// The file name for a Hobeta file: name + ".$" + type.
std::string filename(std::string_view name, char type);

// Writes dir/name.$type whole or not at all: the header, then sectors * 256 bytes of body. An
// earlier file of that name is replaced. Returns the header written. Raises IoError.
Header savehobeta(const std::filesystem::path& dir, std::string_view name, char type,
                  std::uint16_t start, std::uint16_t length, std::uint8_t sectors,
                  const std::uint8_t* body);

// As savehobeta, the body copied from source at offset (inside the kernel where the system can).
// Raises IoError, naming source when it ends early.
Header copyhobeta(const std::filesystem::path& dir, std::string_view name, char type,
                  std::uint16_t start, std::uint16_t length, std::uint8_t sectors,
                  BinaryFile& source, std::uint64_t offset);

} // namespace zav::hobeta
