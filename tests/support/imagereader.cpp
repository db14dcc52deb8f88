/*
 * Turns Hobeta, TRD and SCL bytes into StoredFile records, checking lengths, checksums and
 * catalogue figures against one another on the way. The three readers share one path: described
 * takes the fields of an entry, slice copies the body, and require throws at the first mismatch.
 * The body comes second because in TRD and SCL images the entries stand together ahead of all the
 * bodies, so its place has to be worked out first.
 */
#include "imagereader.h"

#include "resultreader.h"

#include <numeric>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr std::size_t SECTOR = 256;
constexpr std::size_t HOBETA_HEADER = 17;
constexpr std::size_t TRD_BYTES = 160 * 16 * SECTOR;
constexpr std::size_t SECTORS_PER_TRACK = 16;
// The disk's own data sits right behind the catalogue: 128 entries of 16 bytes fill 2,048 bytes,
// which is 8 sectors.
constexpr std::size_t INFO = 8 * SECTOR;
constexpr std::size_t ENTRY = 16;
constexpr std::size_t SCL_ENTRY = 14;
constexpr std::size_t SCL_HEAD = 9;
constexpr std::size_t SCL_CHECKSUM = 4;

void require(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

// Little-endian, read from the highest byte down: 0x34 0x12 gives 0x1234.
unsigned le(const Bytes& bytes, std::size_t at, int count) {
    unsigned value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value * 256 + bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// The 13 bytes of name, type, start and length, then the sector count.
StoredFile described(const Bytes& bytes, std::size_t at, unsigned sectors) {
    // The name is copied without a range check, so callers first make sure that the whole entry
    // lies inside bytes. The body stays empty for them to fill.
    return {std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 8)),
            static_cast<char>(bytes.at(at + 8)),
            le(bytes, at + 9, 2),
            le(bytes, at + 11, 2),
            sectors,
            {}};
}

Bytes slice(const Bytes& bytes, std::size_t at, std::size_t count) {
    require(at + count <= bytes.size(), "a file runs past the end of the image");
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

} // namespace

StoredFile readhobeta(const Bytes& file) {
    require(file.size() >= HOBETA_HEADER, "a Hobeta file is shorter than its header");
    require(le(file, 15, 2) == hobetasum(file), "the Hobeta checksum is wrong");
    StoredFile stored = described(file, 0, file[14]);
    require(file.size() == HOBETA_HEADER + stored.sectors * SECTOR,
            "the Hobeta body is not its sector count long");
    stored.body = slice(file, HOBETA_HEADER, stored.sectors * SECTOR);
    return stored;
}

TrdDisk readtrd(const Bytes& image) {
    // The fixed size comes first because the reads at fixed offsets below rely on it.
    require(image.size() == TRD_BYTES, "a TRD image of 80 tracks on two sides is 655,360 bytes");
    require(image[INFO + 0xE3] == 0x16, "not an 80-track double-sided disk");
    require(image[INFO + 0xE7] == 0x10, "no TR-DOS identification byte");
    const unsigned count = image[INFO + 0xE4];
    require(count <= 128, "more files than the catalogue holds");
    TrdDisk disk{std::string(image.begin() + INFO + 0xF5, image.begin() + INFO + 0xFD), {}};
    // Files must lie without gaps from here on. A first file of 100 sectors has first = 16 and
    // leaves next = 116, so the second must start at track 7, sector 4.
    std::size_t next = SECTORS_PER_TRACK; // logical track 1, sector 0
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t at = i * ENTRY;
        StoredFile file = described(image, at, image[at + 13]);
        const std::size_t first = image[at + 15] * SECTORS_PER_TRACK + image[at + 14];
        require(first == next, "a file does not follow the one before it");
        file.body = slice(image, first * SECTOR, file.sectors * SECTOR);
        next = first + file.sectors;
        disk.files.push_back(std::move(file));
    }
    // A full catalogue has no room for an end mark; a shorter one needs a 0 where the next name
    // would begin.
    require(count == 128 || image[count * ENTRY] == 0, "the catalogue does not end");
    require(image[INFO + 0xE2] * SECTORS_PER_TRACK + image[INFO + 0xE1] == next,
            "the first free sector is not behind the last file");
    // With next at 116, 2,560 - 116 = 2,444 sectors must be free.
    require(le(image, INFO + 0xE5, 2) == 160 * SECTORS_PER_TRACK - next,
            "the free sector count is wrong");
    return disk;
}

std::vector<StoredFile> readscl(const Bytes& image) {
    require(image.size() >= SCL_HEAD + SCL_CHECKSUM, "an SCL image is shorter than its header");
    require(std::string(image.begin(), image.begin() + 8) == "SINCLAIR", "no SINCLAIR signature");
    const std::size_t count = image[8];
    std::vector<StoredFile> files;
    // Bodies start behind the last entry: with 8 files at 9 + 8 * 14 = 121.
    std::size_t body = SCL_HEAD + count * SCL_ENTRY;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = SCL_HEAD + i * SCL_ENTRY;
        // The count is only a claim of the image, so each entry is checked before it is read.
        require(at + SCL_ENTRY <= image.size(), "the catalogue runs past the end");
        StoredFile file = described(image, at, image[at + 13]);
        file.body = slice(image, body, file.sectors * SECTOR);
        body += file.sectors * SECTOR;
        files.push_back(std::move(file));
    }
    // After this check, body is where the four checksum bytes start.
    require(image.size() == body + SCL_CHECKSUM, "the image is not as long as its files say");
    const unsigned sum = std::accumulate(image.begin(), image.end() - SCL_CHECKSUM, 0u);
    require(le(image, body, 4) == sum, "the SCL checksum is wrong");
    return files;
}

} // namespace testing_support
