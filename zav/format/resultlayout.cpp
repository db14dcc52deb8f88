#include "zav/format/resultlayout.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zav {

std::filesystem::path halffolder(const std::filesystem::path& resultdir, int disk, int half) {
    return resultdir / ("disk" + std::to_string(disk) + "_" + std::to_string(half));
}

std::filesystem::path imagepath(const std::filesystem::path& resultdir, int disk, int half,
                                const char* ending) {
    std::filesystem::path image = halffolder(resultdir, disk, half);
    image += ending;
    return image;
}

bool hasending(const std::filesystem::path& file, const char* ending) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ending;
}

} // namespace zav
