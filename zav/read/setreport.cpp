/*
 * Puts a finished set into messages for the user: a line for each disk, then a closing line that
 * carries either the playing time or the list of gaps.
 */
#include "zav/read/setreport.h"

#include "zav/format/geometry.h"
#include "zav/format/headertext.h"

namespace zav {

// A missing disk is answered first because it has no header to take a name, time or rate from.
Message listline(const SetDisk& disk) {
    const ZavHeader* header = disk.header();
    if (header == nullptr) {
        return {Say::ListedMissingDisk, {Number{disk.disk}}};
    }
    return {disk.whole() ? Say::ListedDisk : Say::ListedHalfDisk,
            {Number{disk.disk},
             Text{printable(headerfield(header->name.data(), header->name.size()))},
             Text{printable(headerfield(header->time.data(), header->time.size()))},
             Number{headerrate(*header)},
             Number{static_cast<long long>(disk.bytes / BYTES_PER_TRACK)}, Text{disk.where()}}};
}

// A rate of 0 returns before the division. Each sample is one byte, and seconds are rounded down:
// 100,000 bytes at a rate of 15,000 give 6.
Message setlength(const DiskSet& set) {
    const Count disks{static_cast<long long>(set.disks.size())};
    if (set.rate == 0) {
        return {Say::SetLengthNoRate, {disks, Number{0}}};
    }
    const auto seconds = static_cast<long long>(set.samplebytes() / set.rate);
    return {Say::SetLength, {disks, Text{playingtime(seconds)}, Number{set.rate}}};
}

std::vector<Message> setlist(const DiskSet& set) {
    std::vector<Message> lines;
    for (const SetDisk& disk : set.disks) {
        lines.push_back(listline(disk));
    }
    if (set.gaps.empty()) {
        lines.push_back({Say::SetWhole, {Messages{{setlength(set)}}}});
    } else {
        lines.push_back({Say::SetNotWhole, {Messages{set.gaps}}});
    }
    return lines;
}

} // namespace zav
