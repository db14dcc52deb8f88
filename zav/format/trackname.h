// An album's track names, made from what the recordings' tags say by a pattern, and the folder
// each recording's disks go into, named so that the folders sort in playing order.
#pragma once

#include <filesystem>
#include <string>

namespace zav {

// What a recording's tags (or its playlist line, or its cue sheet) say of it, in UTF-8.
struct TrackTags {
    std::string artist;
    std::string title;
    std::string album;

    bool empty() const { return artist.empty() && title.empty() && album.empty(); }
};

// {n} its position (as many digits as the album's count needs, at least two), {artist}, {title},
// {album}, {file} (its file's name without the extension).
constexpr const char* DEFAULT_NAME_PATTERN = "{n} {artist} - {title}";
// What the default becomes for a recording whose tags give no title.
constexpr const char* UNTITLED_NAME_PATTERN = "{n} {file}";

// Whether pattern names only the fields above; an unknown "{...}" is a mistake worth saying.
bool validpattern(const std::string& pattern);

// A recording's place in an album of count: its number and the width every number of that
// album is written with, so that the names sort in playing order ("01" of 12, "001" of 101).
struct TrackNumber {
    int number = 1; // from 1
    int count = 1;
};

// "07" for 7 of 12, "007" for 7 of 101.
std::string numbertext(const TrackNumber& at);

// number with leading zeros, as wide as count is written and at least least digits: every
// number of a list of count written so, the names sort in the list's order.
std::string widenumber(long long number, long long count, std::size_t least);

// The track name pattern makes for the recording at its number: a field the tags leave empty is
// left out together with the " - " or spaces it would leave behind ("01 Title" where there is no
// artist).
std::string trackname(const std::string& pattern, const TrackNumber& at, const TrackTags& tags,
                      const std::filesystem::path& file);

// The name its disk headers carry (in Latin letters, at most 32) as a file's name: with the
// characters no file system takes made '_', and no dot or space at its end.
std::string filesafe(const std::string& name);

// The name without the recording's number in front of it ("01 Kino" is "Kino").
std::string withoutnumber(const std::string& name, const TrackNumber& at);

// The folder of the recording under result: the name its disk headers carry (in Latin letters,
// at most 32), with the characters no file system takes made '_', and its number in front where
// the name does not start with it, so that the folders sort in playing order and no two
// recordings of an album share one.
std::string trackfolder(const std::string& name, const TrackNumber& at);

} // namespace zav
