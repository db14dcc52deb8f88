/*
 * Gathers what the arguments name into one list in playing order, and later settles which tags and
 * which name an entry goes by. listalbum sorts each argument into folder, cue sheet, playlist or
 * plain recording and appends to the same list, so the order of the arguments is kept. An argument
 * that raises MessageError becomes a refusal, and those after it are still listed. The fromcue
 * mark set along the way decides later whether entrytags opens the recording at all and how
 * entryname words the entry.
 */
#include "zav/audio/albumlist.h"

#include "zav/audio/soundreader.h"
#include "zav/format/asciicase.h"
#include "zav/format/cuesheet.h"
#include "zav/format/naturalorder.h"
#include "zav/format/playlist.h"
#include "zav/system/ioerror.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <system_error>

namespace zav {

namespace {

// The recordings of a folder in natural order; hidden files (a Mac's "._01.mp3") passed over.
std::vector<std::filesystem::path> recordingsin(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A failed step also ends the loop, so the error is looked at only afterwards: a folder that
    // breaks off halfway is refused whole, not listed short.
    for (std::filesystem::directory_iterator each(folder, error), end; !error && each != end;
         each.increment(error)) {
        const std::filesystem::path& file = each->path();
        const std::string name = displaypath(file.filename());
        // Kept apart from error, which steers the loop: a file whose kind cannot be told is passed
        // over and the walk goes on.
        std::error_code kind;
        if (!name.empty() && name[0] != '.' && isrecordingname(file) &&
            std::filesystem::is_regular_file(file, kind)) {
            files.push_back(file);
        }
    }
    if (error) {
        throw IoError(Say::CannotRead, folder, error.message());
    }
    // A directory is walked in no promised order, so playing order rests on this sort alone.
    std::sort(files.begin(), files.end(), [](const auto& first, const auto& second) {
        return naturalless(displaypath(first.filename()), displaypath(second.filename()));
    });
    return files;
}

void addcuesheet(const std::filesystem::path& sheet, AlbumList& list) {
    const CueSheet read = readcuesheet(sheet);
    for (const CueTrack& track : read.tracks) {
        AlbumEntry entry;
        entry.recording = track.file;
        entry.part.cuestart = track.start;
        entry.part.cueend = track.end;
        // The sheet's own title goes third, the same for all its tracks.
        entry.said = {track.performer, track.title, read.title};
        entry.fromcue = true;
        entry.cuetrack = track.number;
        list.entries.push_back(std::move(entry));
    }
}

void addplaylist(const std::filesystem::path& playlist, AlbumList& list) {
    // The playlist is read to its end before the first entry is added, so one that raises leaves
    // the list as it was.
    for (const PlaylistEntry& listed : readplaylist(playlist)) {
        AlbumEntry entry;
        entry.recording = listed.file;
        entry.said = {listed.artist, listed.title, {}};
        list.entries.push_back(std::move(entry));
    }
}

bool iscuesheet(const std::filesystem::path& file) {
    return extensionof(file) == ".cue";
}

} // namespace

bool isrecordingname(const std::filesystem::path& file) {
    static constexpr std::array<std::string_view, 16> EXTENSIONS = {
        ".wav",  ".wave", ".flac", ".mp3",  ".mp2", ".mp1", ".ogg", ".oga",
        ".opus", ".aif",  ".aiff", ".aifc", ".au",  ".w64", ".caf", ".voc"};
    const std::string extension = extensionof(file);
    return std::find(EXTENSIONS.begin(), EXTENSIONS.end(), extension) != EXTENSIONS.end();
}

bool makesalbum(const std::vector<std::filesystem::path>& arguments) {
    if (arguments.size() != 1) {
        // No argument gives false, two or more give true, whatever they name.
        return arguments.size() > 1;
    }
    std::error_code error;
    const std::filesystem::path& argument = arguments.front();
    return std::filesystem::is_directory(argument, error) || iscuesheet(argument) ||
           isplaylist(argument);
}

AlbumList listalbum(const std::vector<std::filesystem::path>& arguments) {
    AlbumList list;
    list.album = makesalbum(arguments);
    for (const std::filesystem::path& argument : arguments) {
        std::error_code error;
        const bool folder = std::filesystem::is_directory(argument, error);
        // A folder comes first: one named "Live.cue" is walked, not read as a sheet.
        const bool sheet = !folder && iscuesheet(argument);
        const bool playlist = !folder && isplaylist(argument);
        const std::size_t before = list.entries.size();
        try {
            if (folder) {
                for (const std::filesystem::path& file : recordingsin(argument)) {
                    list.entries.push_back(AlbumEntry{file, {}, {}, false});
                }
            } else if (sheet) {
                addcuesheet(argument, list);
            } else if (playlist) {
                addplaylist(argument, list);
            } else {
                list.entries.push_back(AlbumEntry{argument, {}, {}, false});
            }
            // Compared with the count before this argument: after five earlier entries, an empty
            // folder leaves five and is refused.
            if (list.entries.size() == before && (folder || playlist)) {
                list.refused.push_back(
                    {folder ? Say::FolderEmpty : Say::PlaylistEmpty, {File{argument}}});
            }
        } catch (const MessageError& refused) {
            list.refused.push_back(refused.message());
        }
    }
    return list;
}

TrackTags entrytags(const AlbumEntry& entry) {
    if (entry.fromcue) {
        return entry.said;
    }
    try {
        const audioimport::Recording recording(entry.recording);
        const TrackTags own = audioimport::probempeg(recording)
                                  ? audioimport::readmpegtags(recording)
                                  : audioimport::read_sndfile_tags(recording);
        // One of the two is enough, and the tags are never mixed: a file with an artist but no
        // title keeps its empty title even where the playlist gives one.
        if (!own.artist.empty() || !own.title.empty()) {
            return own;
        }
    } catch (const MessageError&) {
        // Read again, and said, when the recording is imported.
    }
    // Reached with a file that has neither artist nor title and with one that could not be read;
    // for a plain recording this is empty.
    return entry.said;
}

Argument entryname(const AlbumEntry& entry, const std::string& name) {
    if (!entry.fromcue) {
        return File{entry.recording};
    }
    return Messages{{Message{Say::CueTrackOf,
                             {File{entry.recording}, Number{entry.cuetrack},
                              Text{entry.said.title.empty() ? name : entry.said.title}}}}};
}

} // namespace zav
