/*
 * Gathers the files of one disk into images in memory, by half and kind, and writes them out at
 * the end. The order for a disk is start, addfile for its files, then save; start empties what the
 * disk before left, so one object serves many. Halves count from 1 and the arrays from 0, hence
 * half - 1.
 */
#include "zav/write/diskimages.h"

#include "zav/format/resultlayout.h"

namespace zav {

namespace {
// "ZAV256_1" still fits the 8 characters of a TR-DOS disk label.
std::string imagelabel(int disk, int half) {
    return "ZAV" + std::to_string(disk) + "_" + std::to_string(half);
}
} // namespace

DiskImages::DiskImages(ImageKinds kinds) : kinds_(kinds) {
    // When TRD is not asked for the pointers stay null, so kinds_.trd has to be tested before trd_
    // is used.
    if (kinds_.trd) {
        for (auto& image : trd_) {
            image = std::make_unique<trd::Image>();
        }
    }
}

void DiskImages::start(int disk) {
    for (int half = 1; half <= HALVES; ++half) {
        if (kinds_.trd) {
            trd_[half - 1]->format(imagelabel(disk, half));
        }
        scl_[half - 1].clear();
    }
}

void DiskImages::addfile(int half, const hobeta::Header& header, const std::uint8_t* body) {
    if (kinds_.trd) {
        trd_[half - 1]->addfile(header, body);
    }
    if (kinds_.scl) {
        scl_[half - 1].addfile(header, body);
    }
}

std::vector<std::filesystem::path> DiskImages::save(const std::filesystem::path& resultdir,
                                                    int disk) const {
    std::vector<std::filesystem::path> written;
    for (int half = 1; half <= HALVES && kinds_.trd; ++half) {
        written.push_back(imagepath(resultdir, disk, half, TRD_ENDING));
        trd_[half - 1]->save(written.back());
    }
    for (int half = 1; half <= HALVES && kinds_.scl; ++half) {
        written.push_back(imagepath(resultdir, disk, half, SCL_ENDING));
        scl_[half - 1].save(written.back());
    }
    return written;
}

} // namespace zav
