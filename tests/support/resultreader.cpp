/*
 * Puts a disk together again from its two halves, read either from Hobeta files or from images.
 * Both ways gather a list of files for each half and end in joined, which checks the counts and
 * separates header from samples. Errors of the readers pass through to the caller.
 */
#include "resultreader.h"

#include <numeric>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr int FILES_PER_HALF = 8;
constexpr std::size_t HEADER_BYTES = 128;

ReadDisk joined(std::array<std::vector<StoredFile>, 2> halves) {
    ReadDisk disk;
    disk.halves = std::move(halves);
    for (const auto& files : disk.halves) {
        // Folders give eight files by the loop's count, but an image may hold another number.
        if (files.size() != FILES_PER_HALF) {
            throw std::runtime_error("a half holds " + std::to_string(files.size()) + " files");
        }
    }
    const Bytes& first = disk.halves[0][0].body;
    // Only the first half's first file supplies the header.
    disk.header.assign(first.begin(), first.begin() + HEADER_BYTES);
    for (const auto& files : disk.halves) {
        // Starts at 1 because the first file of each half holds no samples; the rest follow in
        // playing order, half by half.
        for (std::size_t k = 1; k < files.size(); ++k) {
            disk.samples.insert(disk.samples.end(), files[k].body.begin(), files[k].body.end());
        }
    }
    return disk;
}

} // namespace

std::filesystem::path halfpath(const std::filesystem::path& result, int disk, int half) {
    return result / ("disk" + std::to_string(disk) + "_" + std::to_string(half));
}

std::filesystem::path hobetapath(const std::filesystem::path& result, int disk, int half,
                                 int file) {
    return halfpath(result, disk, half) / ("ZAV_DISK.$" + std::to_string(file));
}

unsigned hobetasum(const Bytes& first15) {
    const unsigned sum = std::accumulate(first15.begin(), first15.begin() + 15, 0u);
    // Equals adding byte * 257 + index for each byte, as the indices 0 to 14 add up to 105. A byte
    // sum of 1,000 gives 257,105, cut to 16 bits 60,497.
    return (sum * 257 + 105) & 0xFFFF;
}

Bytes ReadDisk::transfer() const {
    Bytes bytes = header;
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

ReadDisk readdiskfolders(const std::filesystem::path& result, int disk) {
    std::array<std::vector<StoredFile>, 2> halves;
    for (int half = 1; half <= 2; ++half) {
        for (int file = 1; file <= FILES_PER_HALF; ++file) {
            // Paths count halves and files from 1, the array from 0.
            halves[half - 1].push_back(readhobeta(readbytes(hobetapath(result, disk, half, file))));
        }
    }
    return joined(std::move(halves));
}

ReadDisk readdiskimages(const std::filesystem::path& result, int disk, const std::string& ending) {
    std::array<std::vector<StoredFile>, 2> halves;
    for (int half = 1; half <= 2; ++half) {
        std::filesystem::path image = halfpath(result, disk, half);
        image += ending;
        const Bytes bytes = readbytes(image);
        // An ending other than ".trd" is read as SCL.
        halves[half - 1] = ending == ".trd" ? readtrd(bytes).files : readscl(bytes);
    }
    return joined(std::move(halves));
}

} // namespace testing_support
