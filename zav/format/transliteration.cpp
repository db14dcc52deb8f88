#include "zav/format/transliteration.h"

#include "zav/format/composition.h"
#include "zav/format/headertext.h"

#include <array>
#include <cstdint>

namespace zav {

namespace {

// The Latin of each small letter from U+0430 (а) to U+044F (я), then ѐ to џ (U+0450 to U+045F).
constexpr std::array<const char*, 48> SMALL_LETTERS = {
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "i", "k", "l", "m", "n", "o", "p", "r", "s", "t",
    "u", "f", "kh", "ts", "ch", "sh", "shch", "ie", "y", "", "e", "iu", "ia",
    // ѐ ё ђ ѓ є ѕ і ї ј љ њ ћ ќ ѝ ў џ
    "e", "e", nullptr, nullptr, "ie", nullptr, "i", "i", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, "u", nullptr};
constexpr std::uint32_t FIRST_CAPITAL = 0x400;      // Ѐ; Ѐ to Џ are the capitals of ѐ to џ
constexpr std::uint32_t CAPITAL_A = 0x410;          // А to Я: the capitals of а to я
constexpr std::uint32_t SMALL_A = 0x430;            // а, the first letter of the table
constexpr std::uint32_t SMALL_IE_GRAVE = 0x450;     // ѐ
constexpr std::uint32_t CAPITAL_GHE_UPTURN = 0x490; // Ґ, then ґ

struct Letter {
    const char* latin = nullptr; // nullptr: no letter of the table
    bool capital = false;
};

Letter cyrillic(std::uint32_t code) {
    if (code == CAPITAL_GHE_UPTURN || code == CAPITAL_GHE_UPTURN + 1) {
        return {"g", code == CAPITAL_GHE_UPTURN};
    }
    if (code >= SMALL_A && code < SMALL_A + SMALL_LETTERS.size()) {
        return {SMALL_LETTERS[code - SMALL_A], false};
    }
    if (code >= CAPITAL_A && code < SMALL_A) {
        return {SMALL_LETTERS[code - CAPITAL_A], true};
    }
    if (code >= FIRST_CAPITAL && code < CAPITAL_A) {
        return {SMALL_LETTERS[code - FIRST_CAPITAL + (SMALL_IE_GRAVE - SMALL_A)], true};
    }
    return {};
}

// Whether a character is a letter (of ASCII or of the table), and a capital one.
struct LetterCase {
    bool letter = false;
    bool capital = false;
};

LetterCase lettercase(const Utf8Character& character) {
    if (!character.valid) {
        return {};
    }
    if (character.code < 0x80) {
        const bool capital = character.code >= 'A' && character.code <= 'Z';
        return {capital || (character.code >= 'a' && character.code <= 'z'), capital};
    }
    const Letter letter = cyrillic(character.code);
    return {letter.latin != nullptr, letter.latin != nullptr && letter.capital};
}

std::string trimmedright(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

std::string transliterated(const std::string& utf8) {
    std::string result;
    LetterCase previous;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Character character = readutf8(utf8, pos);
        const Letter letter = character.valid ? cyrillic(character.code) : Letter{};
        const std::size_t next = pos + character.length;
        if (letter.latin == nullptr) {
            result.append(utf8, pos, character.length);
        } else if (!letter.capital) {
            result += letter.latin;
        } else {
            // Capitals only within a word in capitals: the next letter is one, or the word ends
            // here after one.
            const LetterCase after =
                next < utf8.size() ? lettercase(readutf8(utf8, next)) : LetterCase{};
            const bool capitalsonly = after.capital || (!after.letter && previous.capital);
            std::string latin = letter.latin;
            for (std::size_t i = 0; i < latin.size(); ++i) {
                if (i == 0 || capitalsonly) {
                    latin[i] = static_cast<char>(latin[i] - 'a' + 'A');
                }
            }
            result += latin;
        }
        previous = lettercase(character);
        pos = next;
    }
    return result;
}

std::string headerbytes(const std::string& utf8, std::size_t size) {
    std::string bytes = tolatin1(transliterated(composed(utf8)));
    if (bytes.size() > size) {
        bytes.resize(size);
    }
    return bytes;
}

std::optional<std::string> carriedtext(const std::string& utf8, std::size_t size) {
    const std::string carried = trimmedright(fromlatin1(headerbytes(utf8, size)));
    if (carried == trimmedright(composed(utf8))) {
        return std::nullopt;
    }
    return carried;
}

} // namespace zav
