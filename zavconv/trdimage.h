// TR-DOS disk images (.trd): 80 tracks on two sides, 16 sectors of 256 bytes a track, with the
// catalogue and the disk information sector on logical track 0 and files stored unfragmented
// from logical track 1, sector 0.
#pragma once

#include "geometry.h"
#include "hobeta.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace trd {

constexpr int SECTORS_PER_TRACK = 16;
constexpr int LOGICAL_TRACKS = 160; // 80 cylinders on 2 sides
constexpr int SECTOR_BYTES = zav::BYTES_PER_SECTOR;
constexpr int IMAGE_BYTES = LOGICAL_TRACKS * SECTORS_PER_TRACK * SECTOR_BYTES; // 655,360
constexpr int CATALOGUE_ENTRIES = 128;
constexpr int ENTRY_BYTES = 16;
constexpr int INFO_SECTOR = 8;
constexpr std::uint8_t DISK_TYPE_80_DOUBLE = 0x16;
constexpr std::uint8_t TRDOS_ID = 0x10;
constexpr int LABEL_BYTES = 8;
constexpr int FREE_SECTORS_WHEN_EMPTY = (LOGICAL_TRACKS - 1) * SECTORS_PER_TRACK; // 2,544

// Offsets inside the disk information sector.
namespace info {
constexpr int FIRST_FREE_SECTOR = 0xE1;
constexpr int FIRST_FREE_TRACK = 0xE2;
constexpr int DISK_TYPE = 0xE3;
constexpr int FILE_COUNT = 0xE4;
constexpr int FREE_SECTORS = 0xE5; // 16 bits
constexpr int TRDOS_ID = 0xE7;
constexpr int RESERVED_SPACES = 0xEA;
constexpr int RESERVED_SPACES_BYTES = 9;
constexpr int DELETED_FILES = 0xF4;
constexpr int LABEL = 0xF5;
} // namespace info

// Offsets inside a catalogue entry; name, type, start, length and sectors lie as in a Hobeta
// header.
namespace entry {
constexpr int SECTORS = 13;
constexpr int FIRST_SECTOR = 14;
constexpr int FIRST_TRACK = 15;
} // namespace entry

class Image {
public:
    Image();

    // Starts an empty, formatted disk with the given label (cut or padded to 8 characters).
    void format(const std::string& label);

    // Catalogues a file and stores its body (header.sectors * 256 bytes) behind the last one.
    // Raises std::length_error when the disk or its catalogue is full.
    void addfile(const hobeta::Header& header, const std::uint8_t* body);

    // Writes the image file. Raises zav::IoError on any failure.
    void save(const std::filesystem::path& file) const;

    const std::uint8_t* bytes() const { return image_->data(); }

private:
    std::uint8_t* sector(int logicaltrack, int sector);
    void updateinfo();

    std::unique_ptr<std::array<std::uint8_t, IMAGE_BYTES>> image_;
    int files_ = 0;
    int nexttrack_ = 1;
    int nextsector_ = 0;
};

} // namespace trd
