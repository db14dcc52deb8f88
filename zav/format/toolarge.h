// The one error for what does not fit the formats' fixed sizes: a disk image that is full, a wave
// that would reach 2 GiB, more disks than a header numbers.
#pragma once

#include "zav/system/message.h"

namespace zav {

class TooLargeError : public MessageError {
public:
    explicit TooLargeError(Say why) : MessageError(Message{why}) {}
};

} // namespace zav
