/*
 * Builds a recording's name from a pattern and its tags, and the file and folder names made from
 * such a name. trackname cuts the pattern into literal pieces and field values, reduces the
 * separators beside empty fields to a space, joins the pieces and lets tidied close up the spaces.
 * trackfolder starts from filesafe, which brings a name to what a disk header carries, and adds
 * the number where it is lacking. Numbers come from numbertext throughout, so withoutnumber and
 * trackfolder can recognise the digits that trackname wrote.
 */
#include "zav/format/trackname.h"

#include "zav/format/diskheader.h"
#include "zav/format/headertext.h"
#include "zav/format/transliteration.h"
#include "zav/system/ioerror.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace zav {

namespace {

constexpr std::size_t LEAST_NUMBER_DIGITS = 2;

struct Field {
    std::string_view name;
    std::string value;
};

// The names view string literals, so they stay valid after the array is gone; the values are the
// array's own strings.
std::array<Field, 5> fields(const TrackNumber& at, const TrackTags& tags,
                            const std::filesystem::path& file) {
    return {{{"{n}", numbertext(at)},
             {"{artist}", tags.artist},
             {"{title}", tags.title},
             {"{album}", tags.album},
             {"{file}", displaypath(file.stem())}}};
}

// Text between two fields that only separates them (" - ", ", ", " / "): no letter or digit.
bool separates(const std::string& text) {
    for (const char c : text) {
        // isalnum needs an unsigned value. Bytes from 0x80 on count as letters, so a literal with
        // a non-ASCII character in it is kept as it stands.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 ||
            static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The name's words with one space between each.
std::string tidied(const std::string& text) {
    std::string name;
    bool space = false;
    for (const char c : text) {
        // A space is only remembered here and written before the next character, so spaces at the
        // start and the end vanish.
        if (c == ' ' || c == '\t') {
            space = !name.empty();
            continue;
        }
        if (space) {
            name += ' ';
        }
        name += c;
        space = false;
    }
    return name;
}

struct Piece {
    std::string text;
    bool field = false;
};

// The pattern cut into literal text and fields' values.
std::vector<Piece> pieces(const std::string& pattern, const std::array<Field, 5>& known) {
    std::vector<Piece> cut;
    for (std::size_t at = 0; at < pattern.size();) {
        const Field* found = nullptr;
        for (const Field& field : known) {
            if (pattern.compare(at, field.name.size(), field.name) == 0) {
                found = &field;
            }
        }
        if (found != nullptr) {
            cut.push_back({found->value, true});
            at += found->name.size();
            continue;
        }
        // A new literal starts only at the beginning or after a field, so a run of characters
        // stays one piece and separates can judge it whole. An unknown "{...}" ends up here as
        // plain text.
        if (cut.empty() || cut.back().field) {
            cut.push_back({});
        }
        cut.back().text += pattern[at++];
    }
    return cut;
}

} // namespace

std::string widenumber(long long number, long long count, std::size_t least) {
    const std::string text = std::to_string(number);
    const std::size_t digits = std::max(least, std::to_string(count).size());
    // 7 with a count of 101 and at least 2 digits gives "007". A number longer than the width is
    // written in full; the test keeps the unsigned subtraction from wrapping.
    return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

std::string numbertext(const TrackNumber& at) {
    return widenumber(at.number, at.count, LEAST_NUMBER_DIGITS);
}

bool validpattern(const std::string& pattern) {
    // Only the names are looked at, so empty arguments will do for the values.
    const auto known = fields({}, {}, {});
    for (std::size_t at = pattern.find('{'); at != std::string::npos;
         at = pattern.find('{', at + 1)) {
        bool found = false;
        for (const Field& field : known) {
            found = found || pattern.compare(at, field.name.size(), field.name) == 0;
        }
        // Each '{' has to open a known field: "{n" and "{{n}" fail, while a '}' alone passes.
        if (!found) {
            return false;
        }
    }
    return true;
}

std::string trackname(const std::string& pattern, const TrackNumber& at, const TrackTags& tags,
                      const std::filesystem::path& file) {
    const std::string used =
        pattern == DEFAULT_NAME_PATTERN && tags.title.empty() ? UNTITLED_NAME_PATTERN : pattern;
    std::vector<Piece> cut = pieces(used, fields(at, tags, file));
    // An empty field takes the separator after it with it, or else the one before it.
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (!cut[i].field || !cut[i].text.empty()) {
            continue;
        }
        const auto separator = [&cut](std::size_t side) {
            return side < cut.size() && !cut[side].field && separates(cut[side].text);
        };
        // With no artist, "01", " ", "", " - ", "Title" gets " - " made " ", and tidied then gives
        // "01 Title". One space is left so that the words on either side do not run together.
        if (separator(i + 1)) {
            cut[i + 1].text.assign(1, ' ');
        } else if (i > 0 && separator(i - 1)) {
            cut[i - 1].text.assign(1, ' ');
        }
    }
    std::string name;
    for (const Piece& piece : cut) {
        name += piece.text;
    }
    return tidied(name);
}

std::string filesafe(const std::string& name) {
    // The cut to header size comes first, so that a dot or space it leaves at the end is still
    // dropped below.
    std::string safe = fromlatin1(headerbytes(name, TRACK_NAME_BYTES));
    for (char& c : safe) {
        // Where char is signed, the bytes of a multi-byte character are negative and would pass
        // for control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    // Windows drops dots and spaces at the end of a name.
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) {
        safe.pop_back();
    }
    return safe;
}

std::string withoutnumber(const std::string& name, const TrackNumber& at) {
    // The space belongs to the match: for 1 of 12, "01 Kino" loses its number and "012 Kino" does
    // not.
    const std::string digits = numbertext(at) + " ";
    return name.compare(0, digits.size(), digits) == 0 ? name.substr(digits.size()) : name;
}

std::string trackfolder(const std::string& name, const TrackNumber& at) {
    std::string folder = filesafe(name);
    const std::string digits = numbertext(at);
    // The number has to stand alone: for 19 of 20, "1999" starts with "19" and still becomes "19
    // 1999". An empty name gives the number by itself.
    if (folder.compare(0, digits.size(), digits) != 0 ||
        (folder.size() > digits.size() && folder[digits.size()] != ' ')) {
        folder = folder.empty() ? digits : digits + " " + folder;
    }
    return folder;
}

} // namespace zav
