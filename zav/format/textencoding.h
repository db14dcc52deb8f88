// The text of a small file written by some other program (a playlist, a cue sheet) as UTF-8,
// whatever it was written in: UTF-8 (with or without a byte order mark), UTF-16 with a byte order
// mark, or, where the bytes are no UTF-8, the Windows Cyrillic code page (CP1251), in which many
// Russian files are written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zav {

// bytes as UTF-8 text, with no byte order mark; what cannot be read in the encoding found becomes
// U+FFFD.
std::string textasutf8(const std::string& bytes);

// CP1251 bytes as UTF-8 text (a byte the code page leaves undefined becomes U+FFFD).
std::string fromcp1251(const std::string& bytes);

// A small text file (a playlist, a cue sheet) read whole, as textasutf8 gives it. Raises IoError.
std::string readtext(const std::filesystem::path& file);

// An 8-bit text of no stated code page (an ID3v1 tag, a RIFF INFO field) as UTF-8: as it stands
// where it is UTF-8, as CP1251 where its bytes above 127 read as Cyrillic words (most of them
// beside one another, all of them letters), else as Latin-1.
std::string legacytext(const std::string& bytes);

// Text a reader took for Latin-1 (an ID3v2 frame says it is, and taggers wrote UTF-8 or CP1251
// into it anyway): read again as legacytext reads the bytes.
std::string mendedlatin1(const std::string& utf8);

// A path written in a playlist or a cue sheet, in UTF-8, as a path of this system: a Windows
// backslash is a separator here too.
std::filesystem::path pathfromtext(const std::string& utf8);

// A code point as UTF-8, appended to text.
void appendutf8(std::string& text, std::uint32_t code);

} // namespace zav
