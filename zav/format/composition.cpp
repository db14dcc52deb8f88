/*
 * Composes text in one pass over its UTF-8 characters. composed collects pieces and remembers the
 * last starter (a character of combining class 0); each following mark that can still reach the
 * starter is looked up as a pair with it, and a found composite replaces the starter in place.
 * What does not join is kept as its own piece, and at the end the pieces are written back as
 * UTF-8. Both lookups are binary searches, so the included tables must stay sorted.
 */
#include "zav/format/composition.h"

#include "zav/format/headertext.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace zav {

namespace {

// One pair and the letter it makes; the table must be in order of first, then second, as composite
// searches it that way.
struct Composition {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t composite;
};

struct CombiningClass {
    std::uint32_t code;
    int combining;
};

#include "zav/format/compositiontable.inc"

// A code that is not in the table has class 0, which makes it a starter.
int combiningclass(std::uint32_t code) {
    const auto* found = std::lower_bound(
        std::begin(COMBINING_CLASSES), std::end(COMBINING_CLASSES), code,
        [](const CombiningClass& entry, std::uint32_t wanted) { return entry.code < wanted; });
    return found != std::end(COMBINING_CLASSES) && found->code == code ? found->combining : 0;
}

std::optional<std::uint32_t> composite(std::uint32_t first, std::uint32_t second) {
    const auto* found = std::lower_bound(std::begin(COMPOSITIONS), std::end(COMPOSITIONS),
                                         Composition{first, second, 0},
                                         [](const Composition& entry, const Composition& wanted) {
                                             return entry.first != wanted.first
                                                        ? entry.first < wanted.first
                                                        : entry.second < wanted.second;
                                         });
    if (found != std::end(COMPOSITIONS) && found->first == first && found->second == second) {
        return found->composite;
    }
    return std::nullopt;
}

void appendutf8(std::string& text, std::uint32_t code) {
    constexpr std::uint32_t ONE_BYTE = 0x80;
    constexpr std::uint32_t TWO_BYTES = 0x800;
    constexpr std::uint32_t THREE_BYTES = 0x10000;
    const auto byte = [&text](std::uint32_t value) { text += static_cast<char>(value); };
    if (code < ONE_BYTE) {
        byte(code);
    } else if (code < TWO_BYTES) {
        // The lead byte carries the top bits and each later byte six more: U+00E9 becomes 0xC3
        // 0xA9.
        byte(0xC0u | (code >> 6));
        byte(0x80u | (code & 0x3Fu));
    } else if (code < THREE_BYTES) {
        byte(0xE0u | (code >> 12));
        byte(0x80u | ((code >> 6) & 0x3Fu));
        byte(0x80u | (code & 0x3Fu));
    } else {
        byte(0xF0u | (code >> 18));
        byte(0x80u | ((code >> 12) & 0x3Fu));
        byte(0x80u | ((code >> 6) & 0x3Fu));
        byte(0x80u | (code & 0x3Fu));
    }
}

// A character of the text being composed: a code point, or bytes that are no valid UTF-8.
struct Piece {
    // Used only while invalid is empty; otherwise the raw bytes are written instead.
    std::uint32_t code = 0;
    std::string invalid;
};

} // namespace

std::string composed(const std::string& utf8) {
    std::vector<Piece> pieces;
    // The last starter a mark may still join, and the class of the last mark kept after it
    // (-1: none, the next character follows the starter directly).
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::size_t starter = NONE;
    int lastclass = -1;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Character character = readutf8(utf8, pos);
        if (!character.valid) {
            pieces.push_back({0, utf8.substr(pos, character.length)});
            // Invalid bytes cut the link, so a mark after them cannot join a letter before them.
            starter = NONE;
            pos += character.length;
            continue;
        }
        pos += character.length;
        const int combining = combiningclass(character.code);
        // A mark joins the starter unless a starter or a mark of its class or a higher one
        // stands between them.
        const bool reachable =
            starter != NONE && (lastclass == -1 || (lastclass != 0 && lastclass < combining));
        if (reachable) {
            if (const auto joined = composite(pieces[starter].code, character.code)) {
                // The joined mark leaves no piece and lastclass stays as it was, so the new letter
                // can take a further mark: "e" with U+0302 becomes "ê", which can then pair with
                // U+0301.
                pieces[starter].code = *joined;
                continue;
            }
        }
        if (combining == 0) {
            // The index this character gets from the push_back below.
            starter = pieces.size();
            lastclass = -1;
        } else {
            lastclass = combining;
        }
        pieces.push_back({character.code, {}});
    }
    std::string text;
    for (const Piece& piece : pieces) {
        if (piece.invalid.empty()) {
            appendutf8(text, piece.code);
        } else {
            text += piece.invalid;
        }
    }
    return text;
}

} // namespace zav
