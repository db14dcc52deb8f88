// Canonical composition (Unicode's NFC, for text already in canonical order): a letter followed
// by its combining marks, as macOS file names and text copied from some programs carry it
// ("e" and U+0301), becomes the one precomposed letter ("é"), so that the header's Latin-1 and
// the transliteration see the letter a reader sees.
#pragma once

#include <string>

namespace zav {

// utf8 with every letter and its marks composed where Unicode composes them; invalid bytes are
// kept as they are.
std::string composed(const std::string& utf8);

} // namespace zav
