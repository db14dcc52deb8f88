/*
 * Reads a cue sheet line by line into tracks. parsecuesheet splits each line into words and feeds
 * them to a Reader, which keeps the current file and the track being built; a track is stored when
 * the next TRACK or the end of the sheet closes it. Only then are the ends and missing performers
 * filled in, since both depend on lines read later or elsewhere. readcuesheet adds the reading of
 * the text and the check that the files exist.
 */
#include "zav/format/cuesheet.h"

#include "zav/format/textencoding.h"
#include "zav/system/binaryfile.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace zav {

namespace {

constexpr long long SECONDS_PER_MINUTE = 60;

// The words of a line: a quoted word keeps its spaces.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> said;
    std::size_t at = 0;
    while (at < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            // A quote that is never closed runs to the end of the line. Empty quotes still give a
            // word, an empty one.
            const std::size_t end = close == std::string::npos ? line.size() : close;
            said.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        // A quote inside an unquoted word is an ordinary character, as only a space ends the word.
        std::size_t end = at;
        while (end < line.size() && std::isspace(static_cast<unsigned char>(line[end])) == 0) {
            ++end;
        }
        said.push_back(line.substr(at, end - at));
        at = end;
    }
    return said;
}

// "mm:ss:ff" in CD frames; nothing for anything else.
std::optional<long long> cuetime(const std::string& text) {
    long long parts[3] = {0, 0, 0};
    std::size_t part = 0;
    bool digits = false;
    for (const char c : text) {
        // A colon counts only after a digit and at most twice, which refuses "1::2" and keeps part
        // within the array.
        if (c == ':' && digits && part < 2) {
            ++part;
            // The limit is tested before the digit is added, so a part stays below 1,000,000 and
            // the sum below cannot overflow.
            digits = false;
        } else if (c >= '0' && c <= '9' && parts[part] < 100000) {
            parts[part] = parts[part] * 10 + (c - '0');
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || !digits || parts[1] >= SECONDS_PER_MINUTE ||
        parts[2] >= CUE_FRAMES_PER_SECOND) {
        return std::nullopt;
    }
    // "03:25:40" gives (3 * 60 + 25) * 75 + 40 = 15415 frames.
    return (parts[0] * SECONDS_PER_MINUTE + parts[1]) * CUE_FRAMES_PER_SECOND + parts[2];
}

std::string upper(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

// Gathers the sheet from its lines: take is called for each in order, then finish once, which
// moves the result out. Commands it does not know are passed over.
class Reader {
public:
    Reader(const std::filesystem::path& sheet, const std::filesystem::path& folder)
        : sheet_(sheet), folder_(folder) {}

    // The line must hold at least one word; the command is matched in any case.
    void take(const std::vector<std::string>& line, int number) {
        const std::string command = upper(line[0]);
        if (command == "FILE" && line.size() >= 2) {
            // An absolute path in the sheet replaces the folder, as the path operator / does.
            file_ = folder_ / pathfromtext(line[1]);
            fileline_ = number;
        } else if (command == "TRACK" && line.size() >= 2) {
            if (file_.empty()) {
                fail(Message{Say::CueTrackBeforeFile, {File{sheet_}, Number{number}}});
            }
            // The previous track is stored before track_ is overwritten, and must have its start
            // by then.
            finishtrack();
            track_ = CueTrack{};
            track_->number = std::atoi(line[1].c_str());
            track_->file = file_;
            track_->fileline = fileline_;
            track_->line = number;
        } else if ((command == "TITLE" || command == "PERFORMER") && line.size() >= 2) {
            // Before the first TRACK these name the whole sheet, afterwards the track being built.
            std::string& field = command == "TITLE"
                                     ? (track_ ? track_->title : sheet.title)
                                     : (track_ ? track_->performer : sheet.performer);
            field = line[1];
        } else if (command == "INDEX" && line.size() >= 3 && track_ &&
                   std::atoi(line[1].c_str()) == 1) {
            const std::optional<long long> time = cuetime(line[2]);
            if (!time) {
                fail(Message{Say::CueBadTime, {File{sheet_}, Number{number}, Text{line[2]}}});
            }
            started_ = true;
            track_->start = *time;
        }
    }

    CueSheet finish() {
        // No TRACK follows the last one, so it is closed here.
        finishtrack();
        if (sheet.tracks.empty()) {
            fail(Message{Say::CueNoTrack, {File{sheet_}}});
        }
        for (std::size_t i = 0; i + 1 < sheet.tracks.size(); ++i) {
            CueTrack& track = sheet.tracks[i];
            const CueTrack& next = sheet.tracks[i + 1];
            // Starts in different files cannot be compared, so the last track of each run in one
            // file keeps an empty end.
            if (next.file == track.file) {
                track.end = next.start;
            }
        }
        for (CueTrack& track : sheet.tracks) {
            if (track.performer.empty()) {
                track.performer = sheet.performer;
            }
        }
        return std::move(sheet);
    }

    CueSheet sheet;

private:
    void finishtrack() {
        if (!track_) {
            return;
        }
        if (!started_) {
            fail(Message{Say::CueNoStart,
                         {File{sheet_}, Number{track_->line}, Number{track_->number}}});
        }
        // Stored, then cleared with its flag, so that the next track cannot pass with this one's
        // start.
        sheet.tracks.push_back(*track_);
        track_.reset();
        started_ = false;
    }
    [[noreturn]] static void fail(Message message) { throw CueError(std::move(message)); }

    std::filesystem::path sheet_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    int fileline_ = 0;
    // Empty until the first TRACK.
    std::optional<CueTrack> track_;
    // Tells a track that starts at frame 0 from one with no INDEX 01.
    bool started_ = false;
};

} // namespace

CueSheet parsecuesheet(const std::string& text, const std::filesystem::path& sheet,
                       const std::filesystem::path& folder) {
    Reader reader(sheet, folder);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank lines count too, so that messages give the line an editor shows.
        ++number;
        // getline leaves the carriage return of a CRLF line ending.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::vector<std::string> said = words(line);
        if (!said.empty()) {
            reader.take(said, number);
        }
    }
    return reader.finish();
}

CueSheet readcuesheet(const std::filesystem::path& sheet) {
    CueSheet read = parsecuesheet(readtext(sheet), sheet, sheet.parent_path());
    // The message points to the FILE line, where the missing name stands, not to the TRACK.
    for (const CueTrack& track : read.tracks) {
        if (!fileexists(track.file)) {
            throw CueError(Message{Say::CueFileMissing,
                                   {File{sheet}, Number{track.fileline}, File{track.file}}});
        }
    }
    return read;
}

long long cuesample(long long frames, int rate) {
    // Multiplying first keeps the precision: 100 frames at 32,000 Hz give 42666, where dividing
    // the rate first would give 42600.
    return frames * rate / CUE_FRAMES_PER_SECOND;
}

} // namespace zav
