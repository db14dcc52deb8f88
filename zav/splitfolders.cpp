/*
 * Puts the splitter's output on disk: startdisk makes the folders and remembers the disk number,
 * and savefile then writes each file into the folder that this number and the half select. A body
 * is either copied straight from an open file or written from memory, and the disk images see only
 * the second kind. startdisk has to come before the first savefile, since disk_ is 0 until then.
 */
#include "zav/splitfolders.h"

#include "zav/binaryfile.h"
#include "zav/hobeta.h"
#include "zav/resultlayout.h"

#include <system_error>

namespace zav {

namespace {

void makefolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        throw IoError("create folder", folder, error.message());
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw IoError("create folder", folder, "a file of that name is in the way");
    }
}

} // namespace

SplitFolders::SplitFolders(std::filesystem::path resultdir, DiskImages* images)
    : resultdir_(std::move(resultdir)), images_(images) {}

void SplitFolders::startdisk(int disk) {
    disk_ = disk;
    makefolder(resultdir_);
    for (int half = 1; half <= HALVES; ++half) {
        makefolder(halffolder(resultdir_, disk, half));
    }
    if (images_ != nullptr) {
        images_->start(disk);
    }
}

void SplitFolders::savefile(int half, const SplitFile& file) {
    const std::filesystem::path folder = halffolder(resultdir_, disk_, half);
    if (file.in) {
        hobeta::copyhobeta(folder, HOBETA_NAME, file.type, file.start, file.length, file.sectors,
                           *file.in->file, file.in->offset);
        // Returning here keeps a copied file out of the images: there is no body in memory to give
        // them.
        return;
    }
    const hobeta::Header header = hobeta::savehobeta(folder, HOBETA_NAME, file.type, file.start,
                                                     file.length, file.sectors, file.body);
    if (images_ != nullptr) {
        images_->addfile(half, header, file.body);
    }
}

} // namespace zav
