#include "korvel/displaycheck.h"

std::optional<std::string> no_display_message(int /*argc*/, char* /*argv*/[]) {
    return std::nullopt; // a Windows session always has its desktop
}
