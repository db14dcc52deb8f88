// A disk read back from what the programs wrote under a result folder (the two half folders of
// Hobeta files, or the images beside them) through the independent readers of imagereader.h.
#pragma once

#include "imagereader.h"
#include "testfiles.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// result/disk<N>_<H>, and the Hobeta file ZAV_DISK.$<file> in it.
std::filesystem::path halfpath(const std::filesystem::path& result, int disk, int half);
std::filesystem::path hobetapath(const std::filesystem::path& result, int disk, int half, int file);

// The independent Hobeta checksum of a file's first 15 bytes.
unsigned hobetasum(const Bytes& first15);

struct ReadDisk {
    std::array<std::vector<StoredFile>, 2> halves; // the eight files of each half
    Bytes header;                                  // the 128-byte disk header
    Bytes samples;                                 // the 819,200 sample bytes

    // The transfer file a Save of the disk would have written: header and samples.
    Bytes transfer() const;
};

// From the half folders; from the images beside them with ending ".trd" or ".scl".
ReadDisk readdiskfolders(const std::filesystem::path& result, int disk);
ReadDisk readdiskimages(const std::filesystem::path& result, int disk, const std::string& ending);

} // namespace testing_support
