// The halves in folders of Hobeta files.
#include "zav/read/halfreaders.h"

#include "zav/format/hobeta.h"
#include "zav/read/volume.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <system_error>

namespace zav {

namespace {

// A file's Hobeta header and the first bytes of its body (the disk header of a half's first
// file), when the header is that of one of a half's files.
struct HobetaStart {
    hobeta::Header header;
    std::vector<std::uint8_t> firstbytes;
    // The size of the whole file, its Hobeta header included.
    std::uint64_t size;
};

// Judges a file by the bytes already read at opening. The checksum plays no part here, so a file
// with a wrong one is still recognised and can be warned about later.
std::optional<HobetaStart> readhobetastart(const SourceFile& file) {
    HobetaStart found{};
    const std::vector<std::uint8_t>& start = file.start;
    if (start.size() < sizeof found.header) {
        return std::nullopt;
    }
    std::memcpy(&found.header, start.data(), sizeof found.header);
    // The byte before the sector count is zero in a Hobeta header (a TR-DOS catalogue entry,
    // which starts alike, has the sector count there).
    if (!iszavfile(found.header.name.data(), found.header.type) || found.header.zero != 0) {
        return std::nullopt;
    }
    // A file that ends inside the disk header gives fewer bytes, perhaps none; that is not an
    // error at this point.
    const std::size_t body = std::min(start.size(), sizeof found.header + sizeof(ZavHeader));
    found.firstbytes.assign(start.begin() + sizeof found.header,
                            start.begin() + static_cast<std::ptrdiff_t>(body));
    found.size = file.size;
    return found;
}

// The prefix is written by hand so that uppercase changes the digits only: 6699 gives "0x1A2B".
std::string hex(unsigned value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << value;
    return text.str();
}

} // namespace

bool iszavhobeta(const SourceFile& file) {
    return readhobetastart(file).has_value();
}

std::optional<Half> read_hobeta_folder(const std::filesystem::path& folder, const Warn& warn,
                                       const Volume& volume) {
    return read_hobeta_folder(folder, volume.entries(folder), warn, volume);
}

// Looks at regular files only and does not go down into subfolders. Files without a matching
// header are passed over, but one that matches and is too short stops the whole folder with an
// error.
std::optional<Half> read_hobeta_folder(const std::filesystem::path& folder,
                                       const std::vector<Volume::Entry>& entries, const Warn& warn,
                                       const Volume& volume) {
    std::vector<FoundFile> files;
    for (const auto& [name, type] : entries) {
        if (type != std::filesystem::file_type::regular) {
            continue;
        }
        const SourceFile source = opensource(name, volume);
        const std::optional<HobetaStart> found = readhobetastart(source);
        if (!found) {
            continue;
        }
        const hobeta::Header& header = found->header;
        const std::string where = displaypath(name);
        const std::uint16_t checksum =
            hobeta::hobetachecksum(reinterpret_cast<const std::uint8_t*>(&header));
        // The checksum is worked out from the header alone, so a mismatch says nothing about the
        // samples; the file is used all the same.
        if (checksum != header.checksum.value()) {
            warn({Say::HobetaChecksum,
                  {Text{where}, Text{hex(header.checksum.value())}, Text{hex(checksum)}}});
        }
        const std::uint64_t body = std::uint64_t{header.sectors} * BYTES_PER_SECTOR;
        // A file longer than its sector count asks for is accepted, and the extent below leaves
        // the rest out. The subtraction in the message cannot wrap, since readhobetastart has
        // refused files shorter than the header.
        if (found->size < sizeof(hobeta::Header) + body) {
            throw SourceError(Message{
                Say::HobetaShort,
                {Text{where}, Number{static_cast<long long>(found->size - sizeof(hobeta::Header))},
                 Number{header.sectors}, Number{static_cast<long long>(body)}}});
        }
        FoundFile& file = files.emplace_back();
        file.type = header.type;
        file.start = static_cast<std::uint16_t>(header.start.value());
        file.sectors = header.sectors;
        // The extent starts behind the Hobeta header, so it covers the file's sectors alone, as
        // the extents from disk images do.
        file.body = source.extent(sizeof(hobeta::Header), body);
        file.where = where;
        file.firstbytes = found->firstbytes;
    }
    if (files.empty()) {
        return std::nullopt;
    }
    // The half is named after the folder, while the messages above name the single file.
    return recognisehalf(files, displaypath(folder));
}

} // namespace zav
