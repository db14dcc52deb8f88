#include "zav/system/kernelcopy.h"

namespace zav {

std::int64_t kernelcopy(std::FILE*, std::uint64_t, std::FILE*, std::uint64_t) {
    return -1; // the ordinary way, through memory
}

} // namespace zav
