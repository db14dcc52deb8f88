// The one error for what does not fit the formats' fixed sizes: a disk image that is full, a wave
// that would reach 2 GiB, more disks than a header numbers.
#pragma once

#include <stdexcept>

namespace zav {

class TooLargeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zav
