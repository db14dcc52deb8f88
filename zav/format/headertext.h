// Text and number conversions used by the wave report and the disk header.
#pragma once

#include <cstdint>
#include <string>

namespace zav {

// The decimal text of number behind "0000", cut to its last count characters ("07", "23").
std::string inttostrformatted(std::int32_t number, int count);

// A playing time as "mm:ss"; minutes past 99 keep only their last two digits.
std::string timetext(std::int32_t seconds);

// A playing time for messages as "mm:ss", every digit of the minutes kept.
std::string playingtime(long long seconds);

// A rate text (as a header's rate is typed) as a number: leading spaces skipped, then an optional
// sign and decimal digits, or "$", "x", "X", "0x", "0X" and hexadecimal digits. Text that stops
// early gives the digits read so far without the sign; no digits give 0. Wraps modulo 2^32 instead
// of overflowing.
std::int32_t ratetexttoint(const std::string& text);

// One character of UTF-8 text from pos on: its code point and its length in bytes. A broken
// sequence (a stray byte, a sequence cut short) is not valid; its length is the bytes up to
// where it broke.
struct Utf8Character {
    std::uint32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Character readutf8(const std::string& utf8, std::size_t pos);

// UTF-8 text to 8-bit Latin-1 bytes; a character outside Latin-1 (or a broken sequence) becomes
// '?'.
std::string tolatin1(const std::string& utf8);

// 8-bit Latin-1 bytes (a header field) to UTF-8 text.
std::string fromlatin1(const std::string& latin1);

// A header field's text (Latin-1, padded with spaces) in UTF-8, the padding dropped.
std::string headerfield(const char* field, std::size_t size);

// UTF-8 text for a terminal: control characters (below space, DEL and U+0080 to U+009F) shown as
// "\x1B" and so on, so that text taken from a disk cannot move the cursor, retitle the terminal
// or fake a line of its own.
std::string printable(const std::string& utf8);

// Tracks on disk (from 1) of a wave of wavelen sample bytes: 80 for a full disk, the rest for the
// last, 255 for a disk the samples do not reach, 0 for a disk number below 1.
std::uint8_t trackcount(std::int32_t wavelen, int disk);

} // namespace zav
