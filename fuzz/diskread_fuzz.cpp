// Fuzz target: zavread's readers of folders, Hobeta files, TR-DOS and SCL images and transfer
// files, and the set they make. An input is one byte of flags (bit 0: the file's name ends in
// ".trd"), the file's length as 4 bytes, lowest first (up to 1 MiB), and the file's first bytes;
// the rest of the file is the 8-bit mid value, so that a short input can stand for a whole
// image. The file, alone in a folder of a volume in memory (no disk is touched), is read as a
// source and its folder as another; a read may refuse it, but must not crash, and a set it makes
// must read back exactly its planned length.
#include "zav/format/geometry.h"
#include "zav/read/diskset.h"
#include "zav/read/sourcesearch.h"
#include "zav/read/volume.h"
#include "zav/system/binaryfile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "disk reading invariant broken: %s\n", what);
        std::abort();
    }
}

constexpr std::size_t PREFIX_BYTES = 5;
constexpr std::uint32_t LARGEST_FILE = 1u << 20;
constexpr std::uint8_t FILLER = 0x80;
const std::filesystem::path FOLDER = "/fuzz";

// Reads every extent, as the wave writer would, and counts the samples.
struct CountingSink : zav::SetSink {
    void bytes(const std::uint8_t*, std::size_t count) override { delivered += count; }
    void extent(const zav::Extent& extent) override {
        buffer.resize(static_cast<std::size_t>(extent.bytes));
        zav::ExtentReader({extent}).read(buffer.data(), buffer.size());
        delivered += extent.bytes;
    }
    std::uint64_t delivered = 0;
    std::vector<std::uint8_t> buffer;
};

void readsource(const std::filesystem::path& source, const zav::Volume& volume) {
    try {
        const zav::Warn ignore = [](const zav::Message&) {};
        const zav::DiskSet set =
            zav::assembleset(zav::findhalves({source}, ignore, nullptr, volume), {}, ignore);
        for (const zav::SetDisk& disk : set.disks) {
            check(disk.bytes <= zav::DISK_BYTES, "a disk gives at most 819,200 samples");
            check(disk.bytes % zav::BYTES_PER_TRACK == 0, "a disk gives whole tracks");
        }
        CountingSink sink;
        zav::readset(set, sink, {});
        check(sink.delivered == set.samplebytes(), "the set reads back its planned length");
    } catch (const zav::SourceError&) {
    } catch (const zav::IoError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < PREFIX_BYTES) {
        return 0;
    }
    static zav::MemoryVolume volume;
    const std::filesystem::path file = FOLDER / ((data[0] & 1u) != 0 ? "image.trd" : "image");
    const std::uint32_t length =
        (data[1] | data[2] << 8 | data[3] << 16 | std::uint32_t{data[4]} << 24) % LARGEST_FILE;
    static std::vector<std::uint8_t> bytes; // kept: a megabyte is not asked of the system each run
    bytes.assign(length, FILLER);
    std::copy_n(data + PREFIX_BYTES, std::min<std::size_t>(size - PREFIX_BYTES, length),
                bytes.begin());
    volume.clear();
    volume.add(file, bytes);
    readsource(file, volume);
    readsource(FOLDER, volume);
    return 0;
}
