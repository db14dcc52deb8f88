// The splitter's files on disk: result/disk<N>_1 and result/disk<N>_2, each Hobeta file written
// whole by savehobeta, and the disk images of each half built from the very same files.
#pragma once

#include "zav/diskimages.h"
#include "zav/splitter.h"

#include <filesystem>

namespace zav {

class SplitFolders : public SplitOutput {
public:
    // images, when given, gets every file written, for the images of the disk.
    explicit SplitFolders(std::filesystem::path resultdir, DiskImages* images = nullptr);

    // Creates the result folder and both half folders as needed. Raises IoError.
    void startdisk(int disk) override;
    void savefile(int half, const SplitFile& file) override;
    // Without images the bodies need not pass through memory.
    bool copiesfromfiles() const override { return images_ == nullptr; }

private:
    std::filesystem::path resultdir_;
    DiskImages* images_;
    int disk_ = 0;
};

} // namespace zav
