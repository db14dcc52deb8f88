// The halves in TR-DOS and SCL images and in transfer files.
#include "zav/halfreaders.h"

#include "zav/binaryfile.h"
#include "zav/geometry.h"
#include "zav/resultlayout.h"
#include "zav/sclimage.h"
#include "zav/splitter.h"
#include "zav/trdimage.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <system_error>
#include <vector>

namespace zav {

namespace {

// Both values are looked for in the first byte of an entry's name, where TR-DOS marks the end of
// the catalogue and erased files.
constexpr std::uint8_t CATALOGUE_END = 0;
constexpr std::uint8_t DELETED_FILE = 1;
constexpr std::size_t CATALOGUE_BYTES = trd::CATALOGUE_ENTRIES * sizeof(trd::CatalogueEntry);
constexpr std::size_t INFO_OFFSET = std::size_t{trd::INFO_SECTOR} * trd::SECTOR_BYTES;
constexpr std::size_t SCL_CHECKSUM_BYTES = 4;
constexpr std::size_t READ_BLOCK = 64 * 1024;

// Uses the overload that reports through error, so that a failure surfaces as an IoError naming
// the file and not as a filesystem exception.
std::uint64_t filesizeof(const std::filesystem::path& file) {
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(file, error);
    if (error) {
        throw IoError("open", file, error.message());
    }
    return size;
}

// Up to count bytes from the start of file.
std::vector<std::uint8_t> readstart(const std::filesystem::path& file, std::size_t count) {
    BinaryFile in(file, BinaryFile::Mode::Read);
    std::vector<std::uint8_t> bytes(count);
    // A file shorter than count gives a shorter vector, so callers compare the size before they
    // index into it.
    bytes.resize(in.read(bytes.data(), count));
    return bytes;
}

// Gives texts such as "disk.trd: ZAV_DISK.$2", so a message names both the image and the file in
// it.
std::string entrytext(const std::string& image, char type) {
    return image + ": " + HOBETA_NAME + ".$" + type;
}

} // namespace

// The ending is tried first and settles the matter without opening the file, so an image with the
// right name is accepted here whatever it holds.
bool istrdimage(const std::filesystem::path& file) {
    if (hasending(file, TRD_ENDING)) {
        return true;
    }
    const std::vector<std::uint8_t> start = readstart(file, INFO_OFFSET + trd::SECTOR_BYTES);
    // The size test must stay in front: it keeps the index into start within bounds when the file
    // ends before its information sector.
    return start.size() == INFO_OFFSET + trd::SECTOR_BYTES &&
           start[INFO_OFFSET + offsetof(trd::InfoSector, trdosid)] == trd::TRDOS_ID;
}

// Walks the catalogue, turns each ZAV entry into a byte range of the image and leaves it to
// recognisehalf to judge whether the ranges make one complete half. Only the catalogue is read
// here; the sample bytes stay in the image and are described by their offsets.
Half readtrdimage(const std::filesystem::path& image) {
    const std::string where = displaypath(image);
    const std::uint64_t size = filesizeof(image);
    const std::vector<std::uint8_t> catalogue = readstart(image, CATALOGUE_BYTES);
    std::vector<FoundFile> files;
    // Only whole entries are visited, so an image cut off inside its catalogue ends the loop early
    // and does not read beyond the buffer.
    for (std::size_t at = 0; at + sizeof(trd::CatalogueEntry) <= catalogue.size();
         at += sizeof(trd::CatalogueEntry)) {
        trd::CatalogueEntry entry{};
        std::memcpy(&entry, catalogue.data() + at, sizeof entry);
        const auto first = static_cast<std::uint8_t>(entry.name[0]);
        if (first == CATALOGUE_END) {
            break;
        }
        // Other programs may share the image, so foreign and deleted entries are passed over
        // before their positions are checked; a bad position in one of them does no harm.
        if (first == DELETED_FILE || !iszavfile(entry.name.data(), entry.type)) {
            continue;
        }
        // Tracks count from 0 across both sides, with 16 sectors of 256 bytes each: track 1,
        // sector 3 lies at (1 * 16 + 3) * 256 = 4,864.
        const std::uint64_t offset =
            (std::uint64_t{entry.firsttrack} * trd::SECTORS_PER_TRACK + entry.firstsector) *
            trd::SECTOR_BYTES;
        const std::uint64_t bytes = std::uint64_t{entry.sectors} * trd::SECTOR_BYTES;
        // A sector number of a whole track or more would quietly point into a later track, so it
        // is refused even where the bytes exist. An image may be shorter than a full disk as long
        // as it reaches the end of each ZAV file.
        if (entry.firstsector >= trd::SECTORS_PER_TRACK || offset + bytes > size) {
            throw SourceError(entrytext(where, entry.type) + " lies past the image's end (track " +
                              std::to_string(entry.firsttrack) + ", sector " +
                              std::to_string(entry.firstsector) + ", " +
                              std::to_string(entry.sectors) + " sectors)");
        }
        files.push_back({entry.type,
                         static_cast<std::uint16_t>(entry.start.value()),
                         entry.sectors,
                         {image.native(), offset, bytes},
                         entrytext(where, entry.type)});
    }
    if (files.empty()) {
        throw SourceError(where + ": no ZAV disk in this TR-DOS image");
    }
    return recognisehalf(files, where);
}

bool issclimage(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> start = readstart(file, scl::SIGNATURE.size());
    return start.size() == scl::SIGNATURE.size() &&
           std::equal(start.begin(), start.end(), scl::SIGNATURE.begin());
}

// An SCL image is a signature, a count byte, the entries and then the file bodies packed in entry
// order. Entries hold no offsets, so each position comes from adding up the sizes before it.
Half readsclimage(const std::filesystem::path& image, const Warn& warn) {
    const std::string where = displaypath(image);
    const std::uint64_t size = filesizeof(image);
    const std::size_t countoffset = scl::SIGNATURE.size();
    const std::vector<std::uint8_t> head =
        readstart(image, countoffset + 1 + scl::MAX_FILES * sizeof(scl::Entry));
    if (head.size() <= countoffset) {
        throw SourceError(where + ": ends inside its catalogue");
    }
    const std::size_t count = head[countoffset];
    const std::size_t entries = countoffset + 1;
    // body is the offset of the next file's first byte. With 8 files it starts at 8 + 1 + 8 * 14 =
    // 121, and after the loop it is the end of the last file, where the checksum begins.
    std::uint64_t body = entries + count * sizeof(scl::Entry);
    // Past this test every entry copied in the loop lies wholly inside head.
    if (head.size() < body) {
        throw SourceError(where + ": ends inside its catalogue");
    }
    std::vector<FoundFile> files;
    for (std::size_t i = 0; i < count; ++i) {
        scl::Entry entry{};
        std::memcpy(&entry, head.data() + entries + i * sizeof entry, sizeof entry);
        const std::uint64_t bytes = std::uint64_t{entry.sectors} * BYTES_PER_SECTOR;
        // Applies to foreign files too, since a file cut short leaves no room for those behind it.
        if (body + bytes > size) {
            throw SourceError(where + ": ends inside its files");
        }
        if (iszavfile(entry.name.data(), entry.type)) {
            files.push_back({entry.type,
                             static_cast<std::uint16_t>(entry.start.value()),
                             entry.sectors,
                             {image.native(), body, bytes},
                             entrytext(where, entry.type)});
        }
        // Must run for skipped entries as well, or every later ZAV file would be looked for too
        // early.
        body += bytes;
    }
    if (files.empty()) {
        throw SourceError(where + ": no ZAV disk in this SCL image");
    }
    // The checksum: the sum of every byte before it.
    if (size < body + SCL_CHECKSUM_BYTES) {
        warn(where + ": the SCL image has no checksum; read anyway");
    } else {
        BinaryFile in(image, BinaryFile::Mode::Read);
        std::vector<std::uint8_t> block(READ_BLOCK);
        std::uint32_t sum = 0;
        for (std::uint64_t done = 0; done < body;) {
            const auto piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(READ_BLOCK, body - done));
            // The size was enough when it was taken above, so a short read means that the file has
            // changed since.
            if (in.read(block.data(), piece) != piece) {
                throw SourceError(where + ": the file ends early; was it changed?");
            }
            // sum is passed as the 32-bit start value, so the addition is done in 32 bits and
            // wraps as the stored number does.
            sum = std::accumulate(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(piece),
                                  sum);
            done += piece;
        }
        std::array<std::uint8_t, SCL_CHECKSUM_BYTES> stored{};
        // The loop stopped exactly at body, so this read takes the four checksum bytes without a
        // seek.
        if (in.read(stored.data(), stored.size()) != stored.size() ||
            readlittleendian(stored.data(), stored.size()) != sum) {
            warn(where + ": the SCL checksum does not hold; read anyway");
        }
    }
    return recognisehalf(files, where);
}

bool istransferfile(const std::filesystem::path& file) {
    std::error_code error;
    // On an error file_size returns a value that is not TRANSFER_BYTES, so a folder or a missing
    // file gives false and no exception.
    if (std::filesystem::file_size(file, error) != TRANSFER_BYTES || error) {
        return false;
    }
    const std::vector<std::uint8_t> start = readstart(file, SIGNATURE_BYTES);
    return start.size() == SIGNATURE_BYTES &&
           std::equal(start.begin(), start.end(), SIGNATURE.begin());
}

// Looks at nothing behind the header: the two extents presume the exact size that istransferfile
// tests for.
std::array<Half, 2> readtransferfile(const std::filesystem::path& file) {
    const std::string where = displaypath(file);
    ZavHeader header{};
    const std::vector<std::uint8_t> start = readstart(file, sizeof header);
    if (start.size() != sizeof header) {
        throw SourceError(where + ": ends inside its disk header");
    }
    std::memcpy(&header, start.data(), sizeof header);
    // Both halves share the one header. The first covers bytes 128 to 409,727 and the second
    // 409,728 to 819,327.
    return {Half{header, 1, {{file.native(), HEADER_BYTES, HALF_BYTES}}, where},
            Half{header, HALVES, {{file.native(), HEADER_BYTES + HALF_BYTES, HALF_BYTES}}, where}};
}

} // namespace zav
