#include "zav/format/asciiletters.h"

#include "zav/format/transliteration.h"

#include <array>
#include <string_view>

namespace zav {

namespace {

constexpr unsigned char FIRST_LETTER = 0xC0; // À, the first letter of Latin-1's upper half

// Latin-1's letters from À (0xC0) to ÿ (0xFF) without their marks; "_" for × and ÷.
constexpr std::array<std::string_view, 64> PLAIN_LETTERS = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "_", "o", "u", "u", "u", "u", "y", "th", "y"};

} // namespace

std::string asciiletters(const std::string& utf8) {
    const std::string latin1 = headerbytes(utf8, std::string::npos);
    std::string ascii;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ascii += c;
        } else if (byte >= FIRST_LETTER) {
            ascii += PLAIN_LETTERS[byte - FIRST_LETTER];
        } else {
            ascii += '_';
        }
    }
    return ascii;
}

} // namespace zav
