/*
 * Keeps what an accepted scan said of a wave and reads its samples a disk at a time into one
 * reused block. loadwave has to accept a wave first; cutto may then narrow it, and readdisk fills
 * the block that writetransfer writes as it stands. Disk N starts (N - 1) * DISK_BYTES after
 * waveofs_.
 */
#include "zav/write/diskprep.h"

#include "zav/format/headertext.h"
#include "zav/system/wholefile.h"

#include <algorithm>
#include <system_error>

namespace zav {

// The block is filled by readdisk before anything reads it: its pages are not touched before.
DiskPrep::DiskPrep() : databuf_(std::make_unique_for_overwrite<DiskBlock>()) {}

DiskPrep::Loaded DiskPrep::loadwave(const std::filesystem::path& wave) {
    // This window is overwritten even when the wave is then refused.
    if (rdfile(wave, 0, hdrbuf_.size(), hdrbuf_.data()) != hdrbuf_.size()) {
        return {};
    }
    const std::optional<WaveScan> scan = wavecheck(hdrbuf_);
    if (!scan) {
        return {Outcome::Incorrect, {}};
    }
    disktotal_ = scan->disktotal;
    wavelen_ = scan->wavelen;
    waveofs_ = scan->waveofs;
    trackplan_ = scan->trackplan;
    wavepath_ = wave;
    return {Outcome::Accepted, *scan};
}

// wavepath_ stays, as the cut is a part of the same file.
void DiskPrep::cutto(const WaveScan& cut) {
    waveofs_ = cut.waveofs;
    disktotal_ = cut.disktotal;
    wavelen_ = cut.wavelen;
    trackplan_ = cut.trackplan;
}

std::uint8_t DiskPrep::tracksondisk(int disk) const {
    const bool planned = disk >= 1 && disk <= PLAN_ENTRIES;
    return planned ? trackplan_[disk - 1] : trackcount(wavelen_, disk);
}

std::optional<std::uint64_t> DiskPrep::wholediskoffset(int disk, std::uint64_t wavesize) const {
    const std::int64_t start = std::int64_t{disk - 1} * DISK_BYTES;
    // With a wavelen_ of 2,000,000, disk 2 starts at 819,200 and is whole; disk 3 starts at
    // 1,638,400 and has only 361,600 samples left, so it gets no offset.
    if (!hasdisk(disk) || wavelen_ - start < DISK_BYTES) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::uint64_t>(waveofs_ + start);
    // The scan's length is not enough: the file itself has to reach the disk's end.
    return wavesize >= offset + DISK_BYTES ? std::optional(offset) : std::nullopt;
}

bool DiskPrep::readdisk(int disk) {
    if (!hasdisk(disk)) {
        return false;
    }
    const std::int64_t start = std::int64_t{disk - 1} * DISK_BYTES;
    const std::int64_t count = std::min<std::int64_t>(wavelen_ - start, DISK_BYTES);
    const std::size_t got = count > 0 ? rdfile(wavepath_, waveofs_ + start,
                                               static_cast<std::size_t>(count), databuf_->data())
                                      : 0;
    if (got == 0) {
        return false;
    }
    // Padding starts at what was read, not at count, so a file that ends early is filled up too.
    // It repeats byte got - 1, which is why nothing read has to return first.
    std::fill(databuf_->begin() + static_cast<std::ptrdiff_t>(got), databuf_->end(),
              (*databuf_)[got - 1]);
    return true;
}

void DiskPrep::writetransfer(const std::filesystem::path& file, const ZavHeader& header) const {
    writewholefile(file, {{&header, sizeof header}, {databuf_->data(), databuf_->size()}});
}

bool DiskPrep::savetransfer(const std::filesystem::path& file, const HeaderTexts& texts, int disk) {
    if (!readdisk(disk)) {
        return false;
    }
    writetransfer(file, makezavheader(texts, disk, trackplan_));
    return true;
}

} // namespace zav
