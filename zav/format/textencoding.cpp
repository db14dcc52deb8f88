/*
 * Turns text of unknown or wrongly stated encoding into UTF-8. Whole files go through readtext to
 * textasutf8, which goes by a byte order mark first, then by whether the bytes are valid UTF-8,
 * and takes the rest for CP1251. Short tag texts go through legacytext or mendedlatin1, which look
 * for no mark and choose by validity and then by how the high bytes lie together. The decoders
 * here build their output with appendutf8, and nothing is kept between calls.
 */
#include "zav/format/textencoding.h"

#include "zav/format/headertext.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <array>

namespace zav {

namespace {

constexpr std::uint32_t REPLACEMENT = 0xFFFD;

// CP1251's bytes 0x80 to 0xBF; from 0xC0 on, the 64 letters of the Russian alphabet in order.
constexpr std::array<std::uint16_t, 64> CP1251_HIGH = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
constexpr std::uint8_t FIRST_LETTER = 0xC0;
constexpr std::uint32_t CYRILLIC_A = 0x0410;

bool startswith(const std::string& bytes, const char* mark, std::size_t size) {
    return bytes.size() >= size && bytes.compare(0, size, mark, size) == 0;
}

bool validutf8(const std::string& bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Character character = readutf8(bytes, pos);
        if (!character.valid) {
            return false;
        }
        pos += character.length;
    }
    return true;
}

// UTF-8 text with each broken sequence made U+FFFD.
std::string mended(const std::string& bytes) {
    std::string text;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Utf8Character character = readutf8(bytes, pos);
        if (character.valid) {
            text.append(bytes, pos, character.length);
        } else {
            appendutf8(text, REPLACEMENT);
        }
        // A broken sequence moves pos too, so readutf8 must report a length of at least 1 for it
        // or this loop would not end.
        pos += character.length;
    }
    return text;
}

// UTF-16 from offset on, little- or big-endian, as UTF-8; a lone surrogate becomes U+FFFD.
std::string fromutf16(const std::string& bytes, std::size_t offset, bool little) {
    // Each byte is made unsigned before the two are joined; a negative char would fill the upper
    // bits with ones and spoil the other half of the unit.
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<std::uint8_t>(bytes[at]);
        const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
        return static_cast<std::uint32_t>(little ? first | second << 8 : first << 8 | second);
    };
    constexpr std::uint32_t HIGH = 0xD800;
    constexpr std::uint32_t LOW = 0xDC00;
    constexpr std::uint32_t END = 0xE000;
    std::string text;
    // unit reads two bytes, so an odd byte at the end is dropped.
    for (std::size_t at = offset; at + 1 < bytes.size(); at += 2) {
        const std::uint32_t code = unit(at);
        if (code >= HIGH && code < LOW && at + 3 < bytes.size()) {
            const std::uint32_t next = unit(at + 2);
            if (next >= LOW && next < END) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // skips the low half, which would otherwise be read again as a lone surrogate.
                appendutf8(text, 0x10000 + ((code - HIGH) << 10) + (next - LOW));
                at += 2;
                continue;
            }
        }
        appendutf8(text, code >= HIGH && code < END ? REPLACEMENT : code);
    }
    return text;
}

// Whether 8-bit text reads as CP1251 Cyrillic rather than Latin-1: every byte above 127 a letter
// of the Russian alphabet (or Ё, ё), and at least half of them beside another such byte, as the
// letters of Cyrillic words are. Latin-1 text ("Motörhead", "Björk Guðmundsdóttir") has its
// accented letters alone between ASCII ones.
bool readsascp1251(const std::string& bytes) {
    constexpr std::uint8_t YO = 0xA8;
    constexpr std::uint8_t SMALL_YO = 0xB8;
    const auto high = [&](std::size_t at) {
        return at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) >= 0x80;
    };
    std::size_t highs = 0;
    std::size_t paired = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte < 0x80) {
            continue;
        }
        // A single high byte that is no letter, such as 0x97, rules CP1251 out for the whole text.
        if (byte < FIRST_LETTER && byte != YO && byte != SMALL_YO) {
            return false;
        }
        ++highs;
        if ((at > 0 && high(at - 1)) || high(at + 1)) {
            ++paired;
        }
    }
    // "Кино" is CA E8 ED EE, 4 of 4 paired, so it passes; "Motörhead" has one high byte and no
    // pair, and 0 >= 1 fails. Without the first test, ASCII text would pass as 0 >= 0.
    return highs > 0 && 2 * paired >= highs;
}

} // namespace

std::string readtext(const std::filesystem::path& file) {
    BinaryFile opened(file, BinaryFile::Mode::Read);
    std::string bytes(static_cast<std::size_t>(opened.size()), '\0');
    // Shrinks to what was really read, so that a short read leaves no zero bytes at the end of the
    // text.
    bytes.resize(opened.read(bytes.data(), bytes.size()));
    return textasutf8(bytes);
}

std::string legacytext(const std::string& bytes) {
    // Must come before the guess: the high bytes of UTF-8 text would otherwise be read one by one
    // as letters of an 8-bit code page. ASCII text leaves here too.
    if (validutf8(bytes)) {
        return bytes;
    }
    return readsascp1251(bytes) ? fromcp1251(bytes) : fromlatin1(bytes);
}

// Undoes the Latin-1 reading by making each code point one byte again, then judges those bytes.
// U+00D0 U+009A gives D0 9A, which is UTF-8 for К. Text that fits neither UTF-8 nor CP1251 comes
// back as it was given.
std::string mendedlatin1(const std::string& utf8) {
    std::string bytes;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Character character = readutf8(utf8, pos);
        // A code point above 0xFF cannot have come from a single Latin-1 byte, so such a text was
        // not misread this way.
        if (!character.valid || character.code > 0xFF) {
            return utf8;
        }
        bytes += static_cast<char>(character.code);
        pos += character.length;
    }
    if (validutf8(bytes)) {
        return bytes; // UTF-8 written into a Latin-1 frame, as many taggers do
    }
    return readsascp1251(bytes) ? fromcp1251(bytes) : utf8;
}

std::filesystem::path pathfromtext(const std::string& utf8) {
    std::string text = utf8;
    std::replace(text.begin(), text.end(), '\\', '/');
    // The u8string makes path take the text as UTF-8; a plain string would be read in the narrow
    // code page on Windows.
    return std::filesystem::path(std::u8string(text.begin(), text.end())).make_preferred();
}

// The size of the code decides the number of bytes: 0x410 takes two, 0xC0 | 0x10 = D0 and 0x80 |
// 0x10 = 90. The code is not checked, so callers replace surrogates beforehand, as fromutf16 does.
void appendutf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string fromcp1251(const std::string& bytes) {
    std::string text;
    for (const char each : bytes) {
        const auto byte = static_cast<std::uint8_t>(each);
        if (byte < 0x80) {
            text += each;
        } else if (byte < FIRST_LETTER) {
            appendutf8(text, CP1251_HIGH[byte - 0x80]);
        } else {
            // 0xE0 gives 0x410 + 0x20 = 0x430, the small а.
            appendutf8(text, CYRILLIC_A + (byte - FIRST_LETTER));
        }
    }
    return text;
}

std::string textasutf8(const std::string& bytes) {
    // Has to precede the validity test, which a marked text would pass with the mark still in it.
    if (startswith(bytes, "\xEF\xBB\xBF", 3)) {
        return mended(bytes.substr(3)); // UTF-8 it says, broken or not
    }
    if (startswith(bytes, "\xFF\xFE", 2)) {
        return fromutf16(bytes, 2, true);
    }
    if (startswith(bytes, "\xFE\xFF", 2)) {
        return fromutf16(bytes, 2, false);
    }
    // Latin-1 is not considered here, unlike in legacytext: unmarked bytes that are not UTF-8 are
    // read as CP1251.
    return validutf8(bytes) ? bytes : fromcp1251(bytes);
}

} // namespace zav
