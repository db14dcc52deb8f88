/*
 * POSIX paths are narrow strings already, so sf_open takes them unconverted.
 */
#include "zav/audio/sndfileopen.h"

namespace zav::audioimport {

SNDFILE* opensndfilepath(const std::filesystem::path& file, SF_INFO& info) {
    return sf_open(file.c_str(), SFM_READ, &info);
}

} // namespace zav::audioimport
