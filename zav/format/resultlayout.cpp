/*
 * Builds the paths of a disk half's folder and images from the disk and half numbers, and tests a
 * file's ending.
 */
#include "zav/format/resultlayout.h"

#include "zav/format/asciicase.h"

#include <string>

namespace zav {

std::filesystem::path halffolder(const std::filesystem::path& resultdir, int disk, int half) {
    return resultdir / ("disk" + std::to_string(disk) + "_" + std::to_string(half));
}

std::filesystem::path imagepath(const std::filesystem::path& resultdir, int disk, int half,
                                const char* ending) {
    std::filesystem::path image = halffolder(resultdir, disk, half);
    // += adds to the last name without a separator, giving "disk3_1.trd"; the / operator would put
    // the image inside the folder.
    image += ending;
    return image;
}

bool hasending(const std::filesystem::path& file, const char* ending) {
    return extensionof(file) == ending;
}

} // namespace zav
