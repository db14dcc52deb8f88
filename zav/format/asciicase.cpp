/*
 * Lowers only the bytes A to Z, independent of the locale, so the bytes of multi-byte UTF-8
 * characters pass through unchanged.
 */
#include "zav/format/asciicase.h"

#include "zav/system/ioerror.h"

namespace zav {

std::string asciilower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string extensionof(const std::filesystem::path& file) {
    return asciilower(displaypath(file.extension()));
}

} // namespace zav
