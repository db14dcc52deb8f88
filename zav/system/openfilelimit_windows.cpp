#include "zav/system/openfilelimit.h"

#include <cstdio>

namespace zav {

namespace {

// The C library's streams: 512 unless raised, 8,192 at the most.
constexpr int WANTED = 8192;
constexpr int RESERVED = 64;

std::size_t raiselimit() {
    const int most = _setmaxstdio(WANTED) == WANTED ? WANTED : _getmaxstdio();
    return most > RESERVED ? static_cast<std::size_t>(most - RESERVED) : 0;
}

} // namespace

std::size_t files_kept_open_at_most() {
    static const std::size_t most = raiselimit();
    return most;
}

} // namespace zav
