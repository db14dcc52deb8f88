/*
 * Converts between numbers, header bytes and the UTF-8 text used inside the program. Header fields
 * are Latin-1: fromlatin1 and headerfield lead to UTF-8, and tolatin1 leads back by stepping
 * through the text with readutf8. Malformed input gives a substitute, such as '?' or the digits
 * read so far. The functions share no state, so they can be called in any order.
 */
#include "zav/format/headertext.h"

#include "zav/format/composition.h"
#include "zav/format/geometry.h"

#include <cctype>

namespace zav {

std::string inttostrformatted(std::int32_t number, int count) {
    // The zeros stand before a minus sign too: -5 cut to 3 gives "0-5". Only four are added, so 7
    // with a count of 9 gives "00007", shorter than asked.
    const std::string text = "0000" + std::to_string(number);
    if (count <= 0) {
        return {};
    }
    const auto wanted = static_cast<std::size_t>(count);
    return wanted >= text.size() ? text : text.substr(text.size() - wanted);
}

namespace {
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int TIME_DIGITS = 2;
} // namespace

std::string timetext(std::int32_t seconds) {
    // 6,005 seconds are 100 minutes and 5 seconds; the minutes "0000100" are cut to "00", giving
    // "00:05".
    return inttostrformatted(seconds / SECONDS_PER_MINUTE, TIME_DIGITS) + ":" +
           inttostrformatted(seconds % SECONDS_PER_MINUTE, TIME_DIGITS);
}

std::string playingtime(long long seconds) {
    const std::string minutes = std::to_string(seconds / SECONDS_PER_MINUTE);
    // Here 6,005 seconds give "100:05". The remainder stays below 60 in size, so narrowing it to
    // 32 bits loses nothing.
    return (static_cast<int>(minutes.size()) < TIME_DIGITS ? "0" : "") + minutes + ":" +
           inttostrformatted(static_cast<std::int32_t>(seconds % SECONDS_PER_MINUTE), TIME_DIGITS);
}

static int hexdigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Accumulates digits of the given base from pos on; reports whether the text ended cleanly.
static std::uint32_t readdigits(const std::string& text, std::size_t pos, std::uint32_t base,
                                bool& complete) {
    // Unsigned, so that a long run of digits wraps around; a signed value would overflow, which is
    // undefined.
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexdigit(text[pos]);
        // hexdigit knows a to f whatever the base, so this test is what stops a decimal number at
        // such a letter.
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) {
            complete = false;
            return value;
        }
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    // Running out of text counts as complete even if no digit was read; the value is then 0.
    complete = true;
    return value;
}

static std::size_t hexprefixlength(const std::string& text, std::size_t pos) {
    // Near the end of the text substr gives fewer than two characters, so a lone "$" is still
    // recognised.
    const std::string rest = text.substr(pos, 2);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        return 2;
    }
    if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        return 1;
    }
    return 0;
}

std::int32_t ratetexttoint(const std::string& text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos) {
        return 0;
    }
    bool complete = false;
    if (const std::size_t prefix = hexprefixlength(text, pos); prefix > 0) {
        // There is no sign to apply after a prefix, so complete is ignored: "$1F" and "$1Fz" both
        // give 31.
        return static_cast<std::int32_t>(readdigits(text, pos + prefix, 16, complete));
    }
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::uint32_t magnitude = readdigits(text, pos, 10, complete);
    // Subtracting from unsigned zero gives the two's complement, so "-5" comes out as -5 after the
    // cast. "-5z" is not complete and gives 5.
    const std::uint32_t value = complete && negative ? 0u - magnitude : magnitude;
    return static_cast<std::int32_t>(value);
}

std::string fromlatin1(const std::string& latin1) {
    constexpr unsigned FIRST_TWO_BYTE = 0x80;
    std::string result;
    for (const char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (code < FIRST_TWO_BYTE) {
            result += c;
        } else {
            // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes
            // 0xC3 0xA9.
            result += static_cast<char>(0xC0u | (code >> 6));
            result += static_cast<char>(0x80u | (code & 0x3Fu));
        }
    }
    return result;
}

std::string printable(const std::string& utf8) {
    constexpr unsigned char SPACE = 0x20;
    constexpr unsigned char DELETE = 0x7F;
    constexpr unsigned char C1_LEAD = 0xC2; // U+0080 to U+00BF
    constexpr unsigned char C1_LAST = 0x9F;
    constexpr char DIGITS[] = "0123456789ABCDEF";
    const auto escaped = [&](unsigned char code) {
        return std::string("\\x") + DIGITS[code >> 4] + DIGITS[code & 0xF];
    };
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto code = static_cast<unsigned char>(utf8[i]);
        // At the last byte next is 0, which lies outside the C1 range, so a lone 0xC2 is copied as
        // it is.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (code < SPACE || code == DELETE) {
            text += escaped(code);
        } else if (code == C1_LEAD && next >= 0x80 && next <= C1_LAST) {
            // The character's code equals its second byte, so 0xC2 0x9B is shown as "\x9B"; that
            // byte is then skipped.
            text += escaped(next);
            ++i;
        } else {
            text += utf8[i];
        }
    }
    return text;
}

std::string headerfield(const char* field, std::size_t size) {
    std::string text(field, size);
    // The length 2 keeps the zero byte in the set of padding characters. In a field of nothing but
    // padding the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(std::string(" \0", 2)) + 1);
    return fromlatin1(text);
}

Utf8Character readutf8(const std::string& utf8, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    int extra = 0;
    std::uint32_t code = lead;
    // The lead byte sets how many bytes follow and which of its bits belong to the code. 0xC0,
    // 0xC1 and 0xF5 upwards match none of the ranges, since they could only open overlong forms or
    // codes past the largest.
    if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07u;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if (lead >= 0x80) {
        return {lead, 1, false};
    }
    for (int i = 1; i <= extra; ++i) {
        const std::size_t at = pos + static_cast<std::size_t>(i);
        if (at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0u) != 0x80u) {
            // The byte that broke the sequence is not counted, so the caller reads it next as a
            // possible lead byte. The length is at least 1, which keeps a loop such as tolatin1's
            // moving.
            return {code, static_cast<std::size_t>(i), false};
        }
        code = (code << 6) | (static_cast<unsigned char>(utf8[at]) & 0x3Fu);
    }
    // An overlong form (a character written in more bytes than it needs, such as a NUL in three),
    // a surrogate and anything past U+10FFFF are no characters.
    constexpr std::uint32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    constexpr std::uint32_t SURROGATES = 0xD800;
    constexpr std::uint32_t PAST_SURROGATES = 0xE000;
    constexpr std::uint32_t LARGEST = 0x10FFFF;
    // SMALLEST is indexed by the number of following bytes: 0xE0 0x80 0x80 gives code 0 with extra
    // 2, below 0x800, and is refused.
    const bool valid = code >= SMALLEST[extra] && code <= LARGEST &&
                       (code < SURROGATES || code >= PAST_SURROGATES);
    return {code, static_cast<std::size_t>(extra) + 1, valid};
}

std::string tolatin1(const std::string& utf8) {
    const std::string text = composed(utf8);
    std::string result;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Character character = readutf8(text, pos);
        result +=
            character.valid && character.code <= 0xFF ? static_cast<char>(character.code) : '?';
        pos += character.length;
    }
    return result;
}

std::uint8_t trackcount(std::int32_t wavelen, int disk) {
    if (disk < 1) {
        return 0;
    }
    // Rounds up, so 10,241 bytes take 2 tracks. The sum is formed in 64 bits because a wavelen
    // near the 32-bit limit would overflow.
    const std::int64_t tracks = (std::int64_t{wavelen} + BYTES_PER_TRACK - 1) / BYTES_PER_TRACK;
    // A wave of 1,000,000 bytes has 98 tracks: disk 1 has 98 remaining and gets 80, disk 2 gets
    // 18, and disk 3 has -62 and gets 255.
    const std::int64_t remaining = tracks - std::int64_t{disk - 1} * TRACKS_PER_DISK;
    if (remaining <= 0) {
        return PLAN_UNUSED;
    }
    return static_cast<std::uint8_t>(remaining > TRACKS_PER_DISK ? TRACKS_PER_DISK : remaining);
}

} // namespace zav
