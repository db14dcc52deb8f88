/*
 * Turns playlist text into entries with a file, a line number and, where given, an artist and
 * title. parseplaylist goes line by line and gathers one entry in next: an #EXTINF line fills its
 * texts, and the following file line completes it and adds it to the list. readplaylist supplies
 * the text from a file and the folder that relative names start from.
 */
#include "zav/format/playlist.h"

#include "zav/format/asciicase.h"
#include "zav/format/textencoding.h"
#include "zav/system/ioerror.h"

#include <cctype>
#include <sstream>

namespace zav {

namespace {

std::string trimmed(const std::string& text) {
    // The cast matters for bytes above 0x7F: std::isspace is undefined for negative values, which
    // a plain char can hold.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && space(text[first])) {
        ++first;
    }
    while (end > first && space(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

bool startswith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// "%20" and the like, as a file: address writes them.
std::string percentdecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A '%' without two hexadecimal digits behind it is kept as text, so "100%" stays
        // unchanged. The test also ensures that std::stoi finds digits and does not throw.
        if (text[at] == '%' && at + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[at + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(text[at + 2])) != 0) {
            decoded += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

// The file a line names: a path, or a file: address.
std::filesystem::path namedfile(const std::string& line, const std::filesystem::path& folder) {
    const std::string scheme = "file://";
    // Only the comparison uses lower case; the path is cut from the original line and keeps its
    // capitals.
    if (startswith(asciilower(line), scheme)) {
        std::string path = percentdecoded(line.substr(scheme.size()));
        // file:///C:/Music/a.mp3 names C:/Music/a.mp3 on Windows.
        if (path.size() > 3 && path[0] == '/' && path[2] == ':') {
            path.erase(0, 1);
        }
        return pathfromtext(path);
    }
    // Joining with an absolute path replaces folder, so a line may also name a file by its full
    // path.
    return folder / pathfromtext(line);
}

// "#EXTINF:215,Kino - Gruppa krovi": the artist and the title, split at the first " - ".
void readextinf(const std::string& line, PlaylistEntry& entry) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) {
        return;
    }
    const std::string said = trimmed(line.substr(comma + 1));
    // Only the first dash splits: "A - B - C" gives artist "A" and title "B - C". A dash without
    // spaces around it does not count.
    const std::size_t dash = said.find(" - ");
    if (dash == std::string::npos) {
        entry.title = said;
        return;
    }
    entry.artist = trimmed(said.substr(0, dash));
    entry.title = trimmed(said.substr(dash + 3));
}

} // namespace

std::vector<PlaylistEntry> parseplaylist(const std::string& text,
                                         const std::filesystem::path& folder) {
    std::vector<PlaylistEntry> entries;
    PlaylistEntry next;
    std::istringstream lines(text);
    std::string read;
    int number = 0;
    while (std::getline(lines, read)) {
        // Counted before lines are skipped, so the number matches the playlist's own lines, from
        // 1.
        ++number;
        // Trimming also removes the carriage return that std::getline leaves on lines ending in CR
        // LF.
        const std::string line = trimmed(read);
        if (line.empty()) {
            continue;
        }
        if (line[0] == '#') {
            if (startswith(asciilower(line), "#extinf:")) {
                // Starts afresh, so of two #EXTINF lines in a row only the second counts. Other
                // comment lines leave next alone and may stand between an #EXTINF line and its
                // file.
                next = PlaylistEntry{};
                readextinf(line, next);
            }
            continue;
        }
        const std::size_t colon = line.find("://");
        if (colon != std::string::npos && !startswith(asciilower(line), "file://")) {
            // Drops the stream's title and artist, which would otherwise pass to the next file.
            next = PlaylistEntry{};
            continue; // a stream, not a file
        }
        next.file = namedfile(line, folder);
        next.line = number;
        if (!next.file.empty()) { // "file://" alone names nothing
            entries.push_back(next);
        }
        next = PlaylistEntry{};
    }
    return entries;
}

std::vector<PlaylistEntry> readplaylist(const std::filesystem::path& playlist) {
    return parseplaylist(readtext(playlist), playlist.parent_path());
}

bool isplaylist(const std::filesystem::path& file) {
    const std::string extension = extensionof(file);
    return extension == ".m3u" || extension == ".m3u8";
}

} // namespace zav
