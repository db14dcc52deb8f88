// TR-DOS disk images (.trd): 80 tracks on two sides, 16 sectors of 256 bytes a track, with the
// catalogue and the disk information sector on logical track 0 and files stored unfragmented
// from logical track 1, sector 0.
#pragma once

#include "zav/format/geometry.h"
#include "zav/format/hobeta.h"
#include "zav/format/littleendian.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace zav::trd {

constexpr int SECTORS_PER_TRACK = 16;
constexpr int LOGICAL_TRACKS = 160; // 80 cylinders on 2 sides
constexpr int SECTOR_BYTES = BYTES_PER_SECTOR;
constexpr int IMAGE_BYTES = LOGICAL_TRACKS * SECTORS_PER_TRACK * SECTOR_BYTES; // 655,360
constexpr int CATALOGUE_ENTRIES = 128;
constexpr int INFO_SECTOR = 8;
constexpr std::uint8_t DISK_TYPE_80_DOUBLE = 0x16;
constexpr std::uint8_t TRDOS_ID = 0x10;
constexpr int LABEL_BYTES = 8;
constexpr int FREE_SECTORS_WHEN_EMPTY = (LOGICAL_TRACKS - 1) * SECTORS_PER_TRACK; // 2,544

// A file's entry in the catalogue: the first 13 bytes as in its Hobeta header, then where it is.
struct CatalogueEntry {
    std::array<char, hobeta::NAME_BYTES> name;
    char type;
    Le16 start;
    Le16 length;
    std::uint8_t sectors;
    std::uint8_t firstsector;
    std::uint8_t firsttrack;
};
static_assert(sizeof(CatalogueEntry) == 16, "a catalogue entry is 16 bytes");

constexpr int INFO_LEADING_BYTES = 0xE1;
constexpr int INFO_RESERVED_SPACES = 9;
constexpr int INFO_TRAILING_BYTES = 3;

// The disk information sector, logical track 0, sector 8.
struct InfoSector {
    std::array<std::uint8_t, INFO_LEADING_BYTES> zero; // byte 0 ends the catalogue chain
    std::uint8_t firstfreesector;
    std::uint8_t firstfreetrack;
    std::uint8_t disktype;
    std::uint8_t filecount;
    Le16 freesectors;
    std::uint8_t trdosid;
    std::array<std::uint8_t, 2> unused;
    std::array<char, INFO_RESERVED_SPACES> spaces;
    std::uint8_t unused2;
    std::uint8_t deletedfiles;
    std::array<char, LABEL_BYTES> label;
    std::array<std::uint8_t, INFO_TRAILING_BYTES> trailing;
};
static_assert(sizeof(InfoSector) == SECTOR_BYTES, "the information sector is one sector");

class Image {
public:
    Image();

    // Starts an empty, formatted disk with the given label (cut or padded to 8 characters).
    void format(const std::string& label);

    // Catalogues a file and stores its body (header.sectors * 256 bytes) behind the last one.
    // Raises TooLargeError when the disk or its catalogue is full.
    void addfile(const hobeta::Header& header, const std::uint8_t* body);

    // Writes the image file, whole or not at all. Raises IoError on any failure.
    void save(const std::filesystem::path& file) const;

    const std::uint8_t* bytes() const { return image_->data(); }

private:
    std::uint8_t* sector(int logicaltrack, int sector);
    int usedsectors() const;
    void updateinfo();

    std::unique_ptr<std::array<std::uint8_t, IMAGE_BYTES>> image_;
    InfoSector info_{};
    int nexttrack_ = 1;
    int nextsector_ = 0;
};

} // namespace zav::trd
