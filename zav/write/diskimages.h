// The disk images of one ZAV disk: a TR-DOS image (.trd) and an SCL image (.scl) of each half,
// as asked for, built from the very Hobeta files that the splitter writes.
#pragma once

#include "zav/format/geometry.h"
#include "zav/format/hobeta.h"
#include "zav/format/sclimage.h"
#include "zav/format/trdimage.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zav {

struct ImageKinds {
    bool trd = false;
    bool scl = false;
    bool any() const { return trd || scl; }
};

class DiskImages {
public:
    explicit DiskImages(ImageKinds kinds);

    // Starts empty images for disk, labelled "ZAV<N>_<H>".
    void start(int disk);

    // Adds a file of half (1 or 2) to the images of that half.
    void addfile(int half, const hobeta::Header& header, const std::uint8_t* body);

    // Writes the images of disk beside its half folders, each whole or not at all; returns the
    // files written, TRD images first (none when none was asked for). Raises IoError.
    std::vector<std::filesystem::path> save(const std::filesystem::path& resultdir, int disk) const;

private:
    ImageKinds kinds_;
    std::array<std::unique_ptr<trd::Image>, HALVES> trd_;
    std::array<scl::Image, HALVES> scl_;
};

} // namespace zav
