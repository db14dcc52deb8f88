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

// {n} its position (two digits), {artist}, {title}, {album}, {file} (its file's name without
// the extension).
constexpr const char* DEFAULT_NAME_PATTERN = "{n} {artist} - {title}";
// What the default becomes for a recording whose tags give no title.
constexpr const char* UNTITLED_NAME_PATTERN = "{n} {file}";

// Whether pattern names only the fields above; an unknown "{...}" is a mistake worth saying.
bool validpattern(const std::string& pattern);

// The track name pattern makes for the recording at number (from 1): a field the tags leave
// empty is left out together with the " - " or spaces it would leave behind ("01 Title" where
// there is no artist).
std::string trackname(const std::string& pattern, int number, const TrackTags& tags,
                      const std::filesystem::path& file);

// The name its disk headers carry (in Latin letters, at most 32) as a file's name: with the
// characters no file system takes made '_', and no dot or space at its end.
std::string filesafe(const std::string& name);

// The name without the number of the recording at number in front of it ("01 Kino" is "Kino").
std::string withoutnumber(const std::string& name, int number);

// The folder of the recording at number under result: the name its disk headers carry (in
// Latin letters, at most 32), with the characters no file system takes made '_', and its
// number in front where the name does not start with it, so that the folders sort in playing
// order.
std::string trackfolder(const std::string& name, int number);

} // namespace zav
