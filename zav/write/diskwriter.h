// The one way a ZAV disk is written: its two half folders of Hobeta files under result/, and the
// disk images asked for. zavconv writes every disk of a wave through it, zavsplit the disk of a
// transfer file.
#pragma once

#include "zav/format/diskheader.h"
#include "zav/write/diskimages.h"
#include "zav/write/splitter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace zav {

class BinaryFile;

// Where the 819,200 sample bytes of a disk are: a block in memory, or a range of an open file
// that holds them all.
class DiskSamples {
public:
    static DiskSamples inmemory(const std::uint8_t* block) { return {block, nullptr, 0}; }
    static DiskSamples infile(BinaryFile& file, std::uint64_t offset) {
        return {nullptr, &file, offset};
    }

    const std::uint8_t* block() const { return block_; }
    BinaryFile* file() const { return file_; }
    std::uint64_t offset() const { return offset_; }

private:
    DiskSamples(const std::uint8_t* block, BinaryFile* file, std::uint64_t offset)
        : block_(block), file_(file), offset_(offset) {}
    const std::uint8_t* block_;
    BinaryFile* file_;
    std::uint64_t offset_;
};

class DiskWriter {
public:
    // Writes disks into resultdir (created when missing), with the images kinds asks for.
    DiskWriter(std::filesystem::path resultdir, ImageKinds kinds);
    ~DiskWriter();
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    // Writes the disk that header numbers: result/disk<N>_1 and _2, their eight Hobeta files each
    // written whole or not at all, then the images of both halves. Sample bytes that lie in a
    // file are copied from there, inside the kernel where the system can, unless an image needs
    // them in memory. Returns the half folders and the images written, in that order. Raises
    // IoError, naming the file that failed (a sample file that ends early among them).
    std::vector<std::filesystem::path> write(const ZavHeader& header, const DiskSamples& samples);

private:
    // The body of a file in memory: the header sector, or samples from the block or the file.
    const std::uint8_t* body(const PlannedFile& file, const ZavHeader& header,
                             const DiskSamples& samples);

    std::filesystem::path resultdir_;
    DiskImages images_;
    bool copies_; // whether sample bytes in a file are copied rather than read
    std::unique_ptr<std::array<std::uint8_t, SECBUF_BYTES>> secbuf_; // filled before every use
};

} // namespace zav
