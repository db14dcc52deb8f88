// Playlists (.m3u, .m3u8): the files of an album in playing order, one to a line, named relative
// to the playlist; an #EXTINF line before a file gives its title ("Artist - Title"), which stands
// where the file itself has no tags. A .m3u8 is UTF-8; a .m3u is UTF-8 or, failing that, CP1251.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zav {

struct PlaylistEntry {
    std::filesystem::path file;
    std::string artist; // from #EXTINF, UTF-8; empty where it gives none
    std::string title;
    int line = 0; // the line that names the file
};

// The playlist's text (UTF-8): its files, named relative to folder. Comments, blank lines and
// addresses of streams ("mms://...") are passed over.
std::vector<PlaylistEntry> parseplaylist(const std::string& text,
                                         const std::filesystem::path& folder);

// Reads a playlist. Raises IoError.
std::vector<PlaylistEntry> readplaylist(const std::filesystem::path& playlist);

// Whether a file is a playlist, by its name.
bool isplaylist(const std::filesystem::path& file);

} // namespace zav
