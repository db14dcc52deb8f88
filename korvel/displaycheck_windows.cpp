#include "korvel/displaycheck.h"

std::optional<std::string> nodisplaymessage(int /*argc*/, char* /*argv*/[]) {
    return std::nullopt; // a Windows session always has its desktop
}
