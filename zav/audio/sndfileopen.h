// Opening a recording with libsndfile by a path of any letters, on every platform.
#pragma once

// On Windows the build defines ENABLE_SNDFILE_WINDOWS_PROTOTYPES, for sf_wchar_open.
#include <sndfile.h>

#include <filesystem>

namespace zav::audioimport {

// Opens the file for reading and fills info; raises UnreadableError with libsndfile's reason.
SNDFILE* opensndfile(const std::filesystem::path& file, SF_INFO& info);

// libsndfile's own opening by a path of any letters (sndfileopen_posix.cpp,
// sndfileopen_windows.cpp); nullptr when it cannot.
SNDFILE* opensndfilepath(const std::filesystem::path& file, SF_INFO& info);

} // namespace zav::audioimport
