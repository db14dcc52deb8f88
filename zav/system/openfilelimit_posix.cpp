#include "zav/system/openfilelimit.h"

#include <algorithm>
#include <sys/resource.h>

namespace zav {

namespace {

// Left for what the program opens besides: its output, the standard streams, libraries.
constexpr rlim_t RESERVED = 64;
// Enough for the largest set of disks there is (256 disks of 16 files) with room to spare.
constexpr rlim_t WANTED = 8192;

std::size_t raiselimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < WANTED) {
        rlimit raised = limit;
        raised.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? WANTED : std::min(limit.rlim_max, WANTED);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    const rlim_t usable = limit.rlim_cur == RLIM_INFINITY ? WANTED : limit.rlim_cur;
    return usable > RESERVED ? static_cast<std::size_t>(usable - RESERVED) : 0;
}

} // namespace

std::size_t files_kept_open_at_most() {
    static const std::size_t most = raiselimit();
    return most;
}

} // namespace zav
