// The recordings an album's arguments name, in playing order: a recording itself, a folder (its
// recordings in natural name order, anything else in it passed over), a playlist or a cue sheet
// (each of its tracks a recording).
#pragma once

#include "zav/audio/recordingpart.h"
#include "zav/format/trackname.h"
#include "zav/system/message.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

struct AlbumEntry {
    std::filesystem::path recording;
    PartRequest part; // a cue sheet's track: where it lies in its file
    // What a cue sheet says of its track (its tags stand), or what a playlist says of its file
    // (its tags stand only where the file has none).
    TrackTags said;
    bool fromcue = false;
    int cuetrack = 0; // its number in the cue sheet
};

struct AlbumList {
    std::vector<AlbumEntry> entries;
    // Arguments that gave no recording, each with its reason ("a cue sheet with no track").
    std::vector<Message> refused;
    // Whether the arguments make an album (several recordings, or a folder, a playlist or a cue
    // sheet) rather than one recording, which stays exactly as it always was.
    bool album = false;
};

// Whether a file is a recording to take from a folder, by its name: the extensions of the
// formats korvel reads. A picture, a text or a cue sheet beside the recordings is not.
bool isrecordingname(const std::filesystem::path& file);

// Whether the arguments make an album: several, or one that is a folder, a playlist or a cue
// sheet.
bool makesalbum(const std::vector<std::filesystem::path>& arguments);

// The recordings of the arguments in playing order. A folder or a playlist that cannot be read,
// a cue sheet that cannot be used, is refused with its reason; a file a playlist names that is
// not there is listed, and refused when it is read, as any file that cannot be.
AlbumList listalbum(const std::vector<std::filesystem::path>& arguments);

// The entry as a message names it: its file, or a cue sheet's track with its number and its
// title (name where the sheet gives none) in its file.
Argument entryname(const AlbumEntry& entry, const std::string& name);

// What the tags of an entry come to: a cue sheet's own; else the recording's, where it has any;
// else what the playlist said. A recording whose tags cannot be read has none.
TrackTags entrytags(const AlbumEntry& entry);

} // namespace zav
