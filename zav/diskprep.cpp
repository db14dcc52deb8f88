/*
 * Prepares one disk at a time from a wave file. loadwave checks the file's first bytes and keeps
 * the lengths, track plan and path; readdisk then fills databuf with one disk's samples, and
 * writetransfer puts a header in front of that block. The state is shared, so a wave must be
 * accepted before a disk is read, and a disk read before it is written.
 */
#include "zav/diskprep.h"

#include "zav/binaryfile.h"
#include "zav/headertext.h"

#include <algorithm>
#include <system_error>

namespace zav {

DiskPrep::DiskPrep() : databuf(std::make_unique<DiskBlock>()) {}

DiskPrep::Loaded DiskPrep::loadwave(const std::filesystem::path& wave) {
    ScanWindow window{};
    if (rdfile(wave, 0, window.size(), window.data()) != window.size()) {
        return {};
    }
    // A refused wave still replaces hdrbuf, but the plan, lengths and path of the last accepted
    // one stay.
    hdrbuf = window;
    const std::optional<WaveScan> scan = wavecheck(hdrbuf);
    if (!scan) {
        return {Outcome::Incorrect, {}};
    }
    disktotal = scan->disktotal;
    wavelen = scan->wavelen;
    waveofs = scan->waveofs;
    trackplan = scan->trackplan;
    wavepath_ = wave;
    return {Outcome::Accepted, *scan};
}

bool DiskPrep::readdisk(int disk) {
    if (!hasdisk(disk)) {
        return false;
    }
    const std::int64_t start = std::int64_t{disk - 1} * DISK_BYTES;
    // The last disk gets only what is left: with two and a half disks of samples, disk 3 starts at
    // 2 * DISK_BYTES and counts half a block.
    const std::int64_t count = std::min<std::int64_t>(wavelen - start, DISK_BYTES);
    const std::size_t got = count > 0 ? rdfile(wavepath_, waveofs + start,
                                               static_cast<std::size_t>(count), databuf->data())
                                      : 0;
    if (got == 0) {
        return false;
    }
    // The rest of the block repeats the last byte read, so nothing of an earlier disk remains in
    // it; got is at least 1 here.
    std::fill(databuf->begin() + static_cast<std::ptrdiff_t>(got), databuf->end(),
              (*databuf)[got - 1]);
    return true;
}

void DiskPrep::writetransfer(const std::filesystem::path& file, const ZavHeader& header) const {
    writewholefile(file, {{&header, sizeof header}, {databuf->data(), databuf->size()}});
}

bool DiskPrep::savetransfer(const std::filesystem::path& file, const HeaderTexts& texts, int disk) {
    if (!readdisk(disk)) {
        return false;
    }
    writetransfer(file, makezavheader(texts, disk, trackplan));
    return true;
}

std::string DiskPrep::diskinfotext(int position) const {
    // Positions beyond the plan's entries have their tracks counted from the wave's length.
    const bool planned = position >= 1 && position <= PLAN_ENTRIES;
    const int tracks = planned ? trackplan[position - 1] : trackcount(wavelen, position);
    return "Disk " + std::to_string(position) + " of " + std::to_string(disktotal) + "\r\n" +
           "Tracks: " + std::to_string(tracks);
}

} // namespace zav
