// What a disk header can carry of a typed text. Its fields are 8-bit (Latin-1): Cyrillic, the
// letters most people of the TR-DOS scene type, is written in Latin letters by the table of
// Russian passports ("Кино - Группа крови" becomes "Kino - Gruppa krovi"), with the Ukrainian and
// Belarusian letters beside it; any other character outside Latin-1 becomes '?'.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zav {

// utf8 with its Cyrillic letters in Latin ones. A capital becomes a capital followed by small
// letters ("Щука" is "Shchuka"), or capitals only within a word in capitals ("ЩУКА", "SHCHUKA").
std::string transliterated(const std::string& utf8);

// The bytes a header field of size bytes holds for a typed text: transliterated, in Latin-1, cut
// to size.
std::string headerbytes(const std::string& utf8, std::size_t size);

// What a header field of size bytes shows of a typed text, in UTF-8, when that differs from the
// text (trailing spaces aside): letters written otherwise, a '?' or a cut; nothing when it is the
// text as typed.
std::optional<std::string> carriedtext(const std::string& utf8, std::size_t size);

} // namespace zav
