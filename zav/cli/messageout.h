// The library's messages on a command line: in English, as english() says them.
#pragma once

#include "zav/system/message.h"

#include <ostream>

namespace zav {

inline std::ostream& operator<<(std::ostream& out, const Message& message) {
    return out << english(message);
}

} // namespace zav
