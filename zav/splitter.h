// The splitter: one ZAV disk (a 128-byte disk header and 819,200 sample bytes) to two folders
// of eight Hobeta files each, under "result".
#pragma once

#include "zav/diskheader.h"
#include "zav/diskimages.h"
#include "zav/geometry.h"
#include "zav/hobeta.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>

namespace zav {

constexpr int SECBUF_BYTES =
    *std::max_element(SAMPLE_FILE_SECTORS.begin(), SAMPLE_FILE_SECTORS.end()) * BYTES_PER_SECTOR;
constexpr const char* RESULT_FOLDER = "result";
constexpr const char* HOBETA_NAME = "ZAV_DISK";

// The folder of one half (1 or 2) of disk under the result folder: "disk<N>_<half>".
std::filesystem::path halffolder(const std::filesystem::path& resultdir, int disk, int half);

class Splitter {
public:
    // Fills buffer with exactly count further sample bytes, or raises IoError.
    using BlockReader = std::function<void(std::uint8_t* buffer, std::size_t count)>;

    using FileSink = zav::FileSink;

    // Writes resultdir/disk<N>_1 and _2 from the header and the sample bytes that read delivers
    // in order, creating the folders as needed. Raises IoError on any failure.
    void writedisk(const std::filesystem::path& resultdir, const ZavHeader& header,
                   const BlockReader& read, const FileSink& sink = {});

    // Splits basedir/tempdisk.dat into basedir/result, with the disk images asked for. Returns
    // the exit status: 0 when done or when there is no transfer file, 1 after a failure, which
    // is reported as one line on report.
    int run(const std::filesystem::path& basedir, std::ostream& report, ImageKinds images = {});

private:
    void writehalf(const std::filesystem::path& folder, int half, const BlockReader& read,
                   const FileSink& sink);
    void savefile(const std::filesystem::path& folder, int half, const hobeta::Header& header,
                  const FileSink& sink);

    std::array<std::uint8_t, SECBUF_BYTES> secbuf{};
};

} // namespace zav
