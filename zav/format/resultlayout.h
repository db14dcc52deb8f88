// Where the files of a ZAV disk go under the result folder: a folder of Hobeta files for each
// half, "disk<N>_1" and "disk<N>_2", and the disk images of each half beside its folder.
#pragma once

#include <filesystem>

namespace zav {

constexpr const char* RESULT_FOLDER = "result";
// The name of every Hobeta file of a half; the file type numbers them from "1" to "8".
constexpr const char* HOBETA_NAME = "ZAV_DISK";
constexpr const char* TRD_ENDING = ".trd";
constexpr const char* SCL_ENDING = ".scl";

// The folder of one half (1 or 2) of disk under the result folder: "disk<N>_<half>".
std::filesystem::path halffolder(const std::filesystem::path& resultdir, int disk, int half);

// The image of one half of disk beside its folder: "disk<N>_<half>" and the ending.
std::filesystem::path imagepath(const std::filesystem::path& resultdir, int disk, int half,
                                const char* ending);

// Whether file's name ends in ending, in capitals or not (".trd", ".TRD").
bool hasending(const std::filesystem::path& file, const char* ending);

} // namespace zav
