/*
 * Builds a disk image in memory: format lays out an empty disk, addfile appends files and save
 * writes the bytes out. nexttrack_ and nextsector_ mark the first free sector, and info_ is the
 * working copy of the information sector, which updateinfo copies into the image. Call format
 * before the first addfile, since the constructor leaves the disk type, the TR-DOS id and the
 * label at zero.
 */
#include "zav/format/trdimage.h"

#include "zav/format/toolarge.h"
#include "zav/system/wholefile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zav::trd {

Image::Image() : image_(std::make_unique<std::array<std::uint8_t, IMAGE_BYTES>>()) {}

std::uint8_t* Image::sector(int logicaltrack, int sectorindex) {
    return image_->data() +
           (static_cast<std::size_t>(logicaltrack) * SECTORS_PER_TRACK + sectorindex) *
               SECTOR_BYTES;
}

// Counts from logical track 1, since track 0 holds no files: track 3, sector 5 gives 2 * 16 + 5 =
// 37.
int Image::usedsectors() const {
    return (nexttrack_ - 1) * SECTORS_PER_TRACK + nextsector_;
}

void Image::format(const std::string& label) {
    image_->fill(0);
    nexttrack_ = 1;
    nextsector_ = 0;
    info_ = InfoSector{};
    info_.disktype = DISK_TYPE_80_DOUBLE;
    info_.trdosid = TRDOS_ID;
    info_.spaces.fill(' ');
    info_.label.fill(' ');
    std::copy_n(label.begin(), std::min<std::size_t>(label.size(), LABEL_BYTES),
                info_.label.begin());
    updateinfo();
}

void Image::addfile(const hobeta::Header& header, const std::uint8_t* body) {
    const int used = usedsectors();
    // Tested before anything is written, so a refused file leaves the image as it was. The 128
    // entries of 16 bytes fill sectors 0 to 7 exactly, up to the information sector.
    if (info_.filecount == CATALOGUE_ENTRIES || used + header.sectors > FREE_SECTORS_WHEN_EMPTY) {
        throw TooLargeError(Say::TrdDiskFull);
    }
    CatalogueEntry entry{};
    entry.name = header.name;
    entry.type = header.type;
    entry.start = header.start;
    entry.length = header.length;
    entry.sectors = header.sectors;
    entry.firstsector = static_cast<std::uint8_t>(nextsector_);
    entry.firsttrack = static_cast<std::uint8_t>(nexttrack_);
    std::memcpy(sector(0, 0) + std::size_t{info_.filecount} * sizeof entry, &entry, sizeof entry);

    // Files are unfragmented: the body runs on across track boundaries.
    std::memcpy(sector(nexttrack_, nextsector_), body,
                static_cast<std::size_t>(header.sectors) * SECTOR_BYTES);
    // 37 sectors used and 20 more give 57: track 1 + 57 / 16 = 4, sector 9.
    const int next = used + header.sectors;
    nexttrack_ = 1 + next / SECTORS_PER_TRACK;
    nextsector_ = next % SECTORS_PER_TRACK;
    ++info_.filecount;
    updateinfo();
}

// Runs after the position and the file count have changed, or the image would keep the old
// figures.
void Image::updateinfo() {
    info_.firstfreesector = static_cast<std::uint8_t>(nextsector_);
    info_.firstfreetrack = static_cast<std::uint8_t>(nexttrack_);
    info_.freesectors.set(static_cast<std::uint32_t>(FREE_SECTORS_WHEN_EMPTY - usedsectors()));
    std::memcpy(sector(0, INFO_SECTOR), &info_, sizeof info_);
}

void Image::save(const std::filesystem::path& file) const {
    writewholefile(file, {{image_->data(), image_->size()}});
}

} // namespace zav::trd
