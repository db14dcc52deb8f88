// The halves in TR-DOS and SCL images and in transfer files.
#include "zav/read/halfreaders.h"

#include "zav/format/geometry.h"
#include "zav/format/headertext.h"
#include "zav/format/resultlayout.h"
#include "zav/format/sclimage.h"
#include "zav/format/trdimage.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <system_error>
#include <vector>

namespace zav {

namespace {

// These two values, in the first byte of a name, mark catalogue entries that stand for no live
// file.
constexpr std::uint8_t CATALOGUE_END = 0;
constexpr std::uint8_t DELETED_FILE = 1;
constexpr std::size_t CATALOGUE_BYTES = trd::CATALOGUE_ENTRIES * sizeof(trd::CatalogueEntry);
constexpr std::size_t INFO_OFFSET = std::size_t{trd::INFO_SECTOR} * trd::SECTOR_BYTES;
constexpr std::size_t SCL_CHECKSUM_BYTES = 4;
constexpr std::size_t READ_BLOCK = 64 * 1024;

// The first count bytes of the file's start, or fewer where it is shorter.
std::vector<std::uint8_t> startof(const SourceFile& file, std::size_t count) {
    return {file.start.begin(),
            file.start.begin() + static_cast<std::ptrdiff_t>(std::min(count, file.start.size()))};
}

// A live catalogue entry's place on the disk, in sectors from the first.
struct Placement {
    // The range is half open: end is the sector after the file's last one, so a file that ends at
    // 40 and one that starts at 40 do not overlap.
    std::uint64_t first;
    std::uint64_t end;
    trd::CatalogueEntry entry; // named in messages only: a name is made when one is needed
};

std::string entryname(const trd::CatalogueEntry& entry) {
    return printable(headerfield(entry.name.data(), entry.name.size()) + ".$" + entry.type);
}

// Files of a TR-DOS disk lie behind the system track, inside its 160 tracks, and never overlap:
// a catalogue that says otherwise would hand out some bytes twice.
void checkplacements(std::vector<Placement> placed, const std::string& where) {
    constexpr std::uint64_t FIRST_FILE_SECTOR = trd::SECTORS_PER_TRACK;
    constexpr std::uint64_t DISK_SECTORS =
        std::uint64_t{trd::LOGICAL_TRACKS} * trd::SECTORS_PER_TRACK;
    for (const Placement& file : placed) {
        if (file.first < FIRST_FILE_SECTOR || file.end > DISK_SECTORS) {
            throw SourceError(Message{
                Say::OutsideTracks,
                {Text{where}, Text{entryname(file.entry)}, Number{trd::LOGICAL_TRACKS - 1}}});
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placement& a, const Placement& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < placed.size(); ++i) {
        if (placed[i].first < placed[i - 1].end) {
            throw SourceError(Message{Say::Overlaps,
                                      {Text{where}, Text{entryname(placed[i].entry)},
                                       Text{entryname(placed[i - 1].entry)}}});
        }
    }
}

// Uses the fixed file name, so it suits only entries that iszavfile has accepted; entryname serves
// the others.
std::string entrytext(const std::string& image, char type) {
    return image + ": " + HOBETA_NAME + ".$" + type;
}

} // namespace

// The ending is enough by itself, even for a file too short to hold the information sector.
// Without it the sector must lie whole within the bytes read at opening.
bool istrdimage(const SourceFile& file) {
    if (hasending(file.path, TRD_ENDING)) {
        return true;
    }
    const std::vector<std::uint8_t> start = startof(file, INFO_OFFSET + trd::SECTOR_BYTES);
    return start.size() == INFO_OFFSET + trd::SECTOR_BYTES &&
           start[INFO_OFFSET + offsetof(trd::InfoSector, trdosid)] == trd::TRDOS_ID;
}

// Goes through the catalogue once and fills two lists: placed, with each live file for the overlap
// check, and files, with those that belong to a half.
std::optional<Half> readtrdimage(const SourceFile& image) {
    const std::string where = displaypath(image.path);
    const std::uint64_t size = image.size;
    const std::vector<std::uint8_t> catalogue = startof(image, CATALOGUE_BYTES);
    std::vector<FoundFile> files;
    std::vector<Placement> placed;
    // A short image may cut the catalogue off, so only whole entries are read.
    for (std::size_t at = 0; at + sizeof(trd::CatalogueEntry) <= catalogue.size();
         at += sizeof(trd::CatalogueEntry)) {
        trd::CatalogueEntry entry{};
        std::memcpy(&entry, catalogue.data() + at, sizeof entry);
        const auto first = static_cast<std::uint8_t>(entry.name[0]);
        if (first == CATALOGUE_END) {
            break;
        }
        // Deleted files stay out of placed, so a live file may lie over their sectors without an
        // error.
        if (first == DELETED_FILE) {
            continue;
        }
        // Counts sectors from the start of the disk: with 16 to a track, track 2 sector 5 is
        // sector 37.
        const std::uint64_t firstsector =
            std::uint64_t{entry.firsttrack} * trd::SECTORS_PER_TRACK + entry.firstsector;
        // Recorded before the name is tested, because a foreign file can overlap a half's file
        // too.
        placed.push_back({firstsector, firstsector + entry.sectors, entry});
        if (!iszavfile(entry.name.data(), entry.type)) {
            continue;
        }
        const std::uint64_t offset =
            (std::uint64_t{entry.firsttrack} * trd::SECTORS_PER_TRACK + entry.firstsector) *
            trd::SECTOR_BYTES;
        const std::uint64_t bytes = std::uint64_t{entry.sectors} * trd::SECTOR_BYTES;
        // A sector number past the end of its track would still give a usable offset, on the next
        // track, so it is tested by itself. The size test lets a shortened image pass as long as
        // this file lies whole inside it.
        if (entry.firstsector >= trd::SECTORS_PER_TRACK || offset + bytes > size) {
            throw SourceError(Message{Say::PastImageEnd,
                                      {Text{entrytext(where, entry.type)}, Number{entry.firsttrack},
                                       Number{entry.firstsector}, Number{entry.sectors}}});
        }
        files.push_back({entry.type, static_cast<std::uint16_t>(entry.start.value()), entry.sectors,
                         image.extent(offset, bytes), entrytext(where, entry.type)});
    }
    // Returning before the placement check means that a disk without ZAV files gives nothing, not
    // an error, even when its catalogue is faulty.
    if (files.empty()) {
        return std::nullopt;
    }
    checkplacements(std::move(placed), where);
    return recognisehalf(files, where);
}

bool issclimage(const SourceFile& file) {
    const std::vector<std::uint8_t> start = startof(file, scl::SIGNATURE.size());
    return start.size() == scl::SIGNATURE.size() &&
           std::equal(start.begin(), start.end(), scl::SIGNATURE.begin());
}

// SCL entries carry no position: the files' data follow the catalogue in the same order, so each
// offset is found by adding up the sizes before it.
std::optional<Half> readsclimage(const SourceFile& image, const Warn& warn) {
    const std::string where = displaypath(image.path);
    const std::uint64_t size = image.size;
    const std::size_t countoffset = scl::SIGNATURE.size();
    const std::vector<std::uint8_t> head =
        startof(image, countoffset + 1 + scl::MAX_FILES * sizeof(scl::Entry));
    if (head.size() <= countoffset) {
        throw SourceError(Message{Say::EndsInCatalogue, {Text{where}}});
    }
    const std::size_t count = head[countoffset];
    const std::size_t entries = countoffset + 1;
    // Points first to the end of the catalogue, then to the data of each file in turn, and after
    // the loop to the checksum.
    std::uint64_t body = entries + count * sizeof(scl::Entry);
    // A count above MAX_FILES fails here as well, since head never holds more entries than that.
    if (head.size() < body) {
        throw SourceError(Message{Say::EndsInCatalogue, {Text{where}}});
    }
    std::vector<FoundFile> files;
    for (std::size_t i = 0; i < count; ++i) {
        scl::Entry entry{};
        std::memcpy(&entry, head.data() + entries + i * sizeof entry, sizeof entry);
        const std::uint64_t bytes = std::uint64_t{entry.sectors} * BYTES_PER_SECTOR;
        if (body + bytes > size) {
            throw SourceError(Message{Say::EndsInFiles, {Text{where}}});
        }
        if (iszavfile(entry.name.data(), entry.type)) {
            files.push_back({entry.type, static_cast<std::uint16_t>(entry.start.value()),
                             entry.sectors, image.extent(body, bytes),
                             entrytext(where, entry.type)});
        }
        // Foreign files are counted too. After a file of 10 sectors of 256 bytes the next one
        // starts 2,560 bytes further on, whoever the first belongs to.
        body += bytes;
    }
    if (files.empty()) {
        return std::nullopt;
    }
    // The checksum: the sum of every byte before it.
    if (size < body + SCL_CHECKSUM_BYTES) {
        warn({Say::SclNoChecksum, {Text{where}}});
    } else {
        BinaryFile& in = *image.in;
        // The sum covers the signature and the catalogue as well as the files, so reading goes
        // back to the very start.
        in.seek(0);
        std::vector<std::uint8_t> block(READ_BLOCK);
        std::uint32_t sum = 0;
        for (std::uint64_t done = 0; done < body;) {
            const auto piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(READ_BLOCK, body - done));
            // The size taken at opening says these bytes are there, so a short read is an error
            // and not a mere checksum warning.
            if (in.read(block.data(), piece) != piece) {
                throw SourceError(Message{Say::FileEndsEarly, {Text{where}}});
            }
            // The running sum is passed back in, so the block size has no effect on the result.
            // Bytes 1, 2 and 255 give 258, which is stored as 02 01 00 00 in hex, low byte first.
            sum = std::accumulate(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(piece),
                                  sum);
            done += piece;
        }
        std::array<std::uint8_t, SCL_CHECKSUM_BYTES> stored{};
        // The loop has stopped right at the end of the data, so the next bytes read are the
        // checksum and no seek is needed.
        if (in.read(stored.data(), stored.size()) != stored.size() ||
            read_little_endian(stored.data(), stored.size()) != sum) {
            warn({Say::SclChecksum, {Text{where}}});
        }
    }
    return recognisehalf(files, where);
}

// The exact size matters to read_transfer_file, which checks only that the header is whole before
// it works out where the halves lie. This test should therefore pass first.
bool istransferfile(const SourceFile& file) {
    if (file.size != TRANSFER_BYTES) {
        return false;
    }
    const std::vector<std::uint8_t> start = startof(file, SIGNATURE_BYTES);
    return start.size() == SIGNATURE_BYTES &&
           std::equal(start.begin(), start.end(), SIGNATURE.begin());
}

// The file has one header, which is copied into both halves, so they always agree when the set is
// put together. The samples of half 2 start straight after those of half 1.
std::array<Half, 2> read_transfer_file(const SourceFile& file) {
    const std::string where = displaypath(file.path);
    ZavHeader header{};
    const std::vector<std::uint8_t> start = startof(file, sizeof header);
    if (start.size() != sizeof header) {
        throw SourceError(Message{Say::EndsInDiskHeader, {Text{where}}});
    }
    std::memcpy(&header, start.data(), sizeof header);
    const auto& name = file.path.native();
    return {
        Half{header, 1, {file.extent(HEADER_BYTES, HALF_BYTES)}, where, {name}},
        Half{header, HALVES, {file.extent(HEADER_BYTES + HALF_BYTES, HALF_BYTES)}, where, {name}}};
}

} // namespace zav
