// The text of a small file written by some other program (a playlist, a cue sheet) as UTF-8,
// whatever it was written in: UTF-8 (with or without a byte order mark), UTF-16 with a byte order
// mark, or, where the bytes are no UTF-8, the Windows Cyrillic code page (CP1251), in which many
// Russian files are written.
#pragma once

#include <cstdint>
#include <string>

namespace zav {

// bytes as UTF-8 text, with no byte order mark; what cannot be read in the encoding found becomes
// U+FFFD.
std::string textasutf8(const std::string& bytes);

// CP1251 bytes as UTF-8 text (a byte the code page leaves undefined becomes U+FFFD).
std::string fromcp1251(const std::string& bytes);

// A code point as UTF-8, appended to text.
void appendutf8(std::string& text, std::uint32_t code);

} // namespace zav
