/*
 * Builds a path through char8_t text, which std::filesystem::path reads as UTF-8 on every
 * platform.
 */
#include "zav/cli/console.h"

namespace zav {

std::filesystem::path utf8path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace zav
