/*
 * Builds a TR-DOS disk image in memory and saves it as one block of bytes. format clears the image
 * and writes the fixed fields of the information sector, after which addfile appends files one
 * behind the other. The file count and the next free track and sector are the shared state:
 * addfile moves them on, and updateinfo copies them to the information sector after each change.
 * format has to come before the first addfile, since only it writes the disk type, the TR-DOS mark
 * and the label.
 */
#include "trdimage.h"

#include "binaryfile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace trd {

namespace {
constexpr int CATALOGUED_HEADER_BYTES = 13; // name, type, start, length
constexpr std::uint8_t SPACE = ' ';
} // namespace

Image::Image() : image_(std::make_unique<std::array<std::uint8_t, IMAGE_BYTES>>()) {}

std::uint8_t* Image::sector(int logicaltrack, int sectorindex) {
    return image_->data() +
           (static_cast<std::size_t>(logicaltrack) * SECTORS_PER_TRACK + sectorindex) *
               SECTOR_BYTES;
}

void Image::format(const std::string& label) {
    image_->fill(0);
    files_ = 0;
    nexttrack_ = 1;
    nextsector_ = 0;
    std::uint8_t* infosector = sector(0, INFO_SECTOR);
    infosector[info::DISK_TYPE] = DISK_TYPE_80_DOUBLE;
    infosector[info::TRDOS_ID] = TRDOS_ID;
    std::memset(infosector + info::RESERVED_SPACES, SPACE, info::RESERVED_SPACES_BYTES);
    std::memset(infosector + info::LABEL, SPACE, LABEL_BYTES);
    std::memcpy(infosector + info::LABEL, label.data(),
                std::min<std::size_t>(label.size(), LABEL_BYTES));
    updateinfo();
}

void Image::addfile(const hobeta::Header& header, const std::uint8_t* body) {
    const int used = (nexttrack_ - 1) * SECTORS_PER_TRACK + nextsector_;
    // Checked before anything is written, so a refused file leaves the image as it was.
    if (files_ == CATALOGUE_ENTRIES || used + header.sectors > FREE_SECTORS_WHEN_EMPTY) {
        throw std::length_error("the TR-DOS disk is full");
    }
    std::uint8_t* catalogued = sector(0, 0) + static_cast<std::ptrdiff_t>(files_) * ENTRY_BYTES;
    std::memcpy(catalogued, &header, CATALOGUED_HEADER_BYTES);
    catalogued[entry::SECTORS] = header.sectors;
    catalogued[entry::FIRST_SECTOR] = static_cast<std::uint8_t>(nextsector_);
    catalogued[entry::FIRST_TRACK] = static_cast<std::uint8_t>(nexttrack_);

    // Files are unfragmented: the body runs on across track boundaries.
    std::memcpy(sector(nexttrack_, nextsector_), body,
                static_cast<std::size_t>(header.sectors) * SECTOR_BYTES);
    // Counted from track 1: with nothing used, a file of 20 sectors gives next = 20, so the
    // following file starts at track 1 + 20 / 16 = 2, sector 20 % 16 = 4.
    const int next = used + header.sectors;
    nexttrack_ = 1 + next / SECTORS_PER_TRACK;
    nextsector_ = next % SECTORS_PER_TRACK;
    ++files_;
    updateinfo();
}

void Image::updateinfo() {
    std::uint8_t* infosector = sector(0, INFO_SECTOR);
    const int used = (nexttrack_ - 1) * SECTORS_PER_TRACK + nextsector_;
    const int free = FREE_SECTORS_WHEN_EMPTY - used;
    infosector[info::FIRST_FREE_SECTOR] = static_cast<std::uint8_t>(nextsector_);
    infosector[info::FIRST_FREE_TRACK] = static_cast<std::uint8_t>(nexttrack_);
    infosector[info::FILE_COUNT] = static_cast<std::uint8_t>(files_);
    // Low byte first: an empty disk has 2,544 free sectors, 0x09F0, stored as F0 and then 09.
    infosector[info::FREE_SECTORS] = static_cast<std::uint8_t>(free & 0xFF);
    infosector[info::FREE_SECTORS + 1] = static_cast<std::uint8_t>(free >> 8);
}

void Image::save(const std::filesystem::path& file) const {
    zav::BinaryFile out(file, zav::BinaryFile::Mode::Create);
    out.write(image_->data(), image_->size());
    out.close();
}

} // namespace trd
