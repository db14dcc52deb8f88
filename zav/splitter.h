// The splitter: one ZAV disk (a 128-byte disk header and 819,200 sample bytes) to two halves of
// eight Hobeta files each, handed to an output.
#pragma once

#include "zav/diskheader.h"
#include "zav/geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zav {

constexpr int SECBUF_BYTES =
    *std::max_element(SAMPLE_FILE_SECTORS.begin(), SAMPLE_FILE_SECTORS.end()) * BYTES_PER_SECTOR;

// The files of each half: $1 holds the disk header, $2 to $8 the samples.
constexpr char HEADER_FILE_TYPE = '1';
constexpr char FIRST_SAMPLE_FILE_TYPE = '2';
constexpr char LAST_SAMPLE_FILE_TYPE = '8';
// The start field of each half's header file says which half it is.
constexpr std::uint16_t FIRST_HALF_HEADER_START = 257;
constexpr std::uint16_t SECOND_HALF_HEADER_START = 513;

class BinaryFile;

// Where a file's body lies as it is in an open file, for an output that copies it from there.
struct FileRange {
    BinaryFile* file;
    std::uint64_t offset;
};

// One Hobeta file of a half as the splitter makes it; all of them are named HOBETA_NAME.
struct SplitFile {
    char type; // "1" to "8"
    std::uint16_t start;
    std::uint16_t length;
    std::uint8_t sectors;
    const std::uint8_t* body;      // sectors * 256 bytes, or nothing when in is given
    std::optional<FileRange> in{}; // where the body lies instead
};

// Where the splitter's files go: folders for the programs, memory for the fuzz target.
class SplitOutput {
public:
    virtual ~SplitOutput() = default;
    // Before the first file of disk. Raises IoError.
    virtual void startdisk(int disk) = 0;
    // One file of half (1 or 2), in the order of the halves' file plans. Raises IoError.
    virtual void savefile(int half, const SplitFile& file) = 0;
    // Whether the output can copy a body from where it lies in a file (SplitFile::in).
    virtual bool copiesfromfiles() const { return false; }
};

class Splitter {
public:
    // Fills buffer with exactly count further sample bytes, or raises IoError.
    using BlockReader = std::function<void(std::uint8_t* buffer, std::size_t count)>;
    // Where the next count sample bytes lie as they are in a file, passing over them; nothing
    // when they are not so (a padded end), and read delivers them instead.
    using BlockLocator = std::function<std::optional<FileRange>(std::size_t count)>;

    // Hands output both header files, then the seven sample files of each half, filled with the
    // sample bytes that read delivers in order. With locate, an output that copies from files
    // gets where the bodies lie instead, where locate knows.
    void writedisk(const ZavHeader& header, const BlockReader& read, SplitOutput& output,
                   const BlockLocator& locate = {});

private:
    void writehalf(int half, const BlockReader& read, SplitOutput& output,
                   const BlockLocator& locate);

    std::array<std::uint8_t, SECBUF_BYTES> secbuf; // filled before every use
};

} // namespace zav
