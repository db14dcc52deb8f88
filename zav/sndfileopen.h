// Opening a recording with libsndfile by a path of any letters, on every platform.
#pragma once

#ifdef _WIN32
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <filesystem>

namespace zav::audioimport {

// Opens the file for reading and fills info; raises UnreadableError with libsndfile's reason.
SNDFILE* opensndfile(const std::filesystem::path& file, SF_INFO& info);

} // namespace zav::audioimport
