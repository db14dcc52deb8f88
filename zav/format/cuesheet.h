// Cue sheets: one long recording (or a few, side A and side B) and where its tracks begin, as
// CD rippers and vinyl rippers write them. Each track runs from its INDEX 01 to the next track's
// INDEX 01 in the same file, or to the file's end. The sheet may be UTF-8 (with or without a byte
// order mark), UTF-16 with one, or CP1251.
#pragma once

#include "zav/system/message.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// CD frames, 75 a second: the unit of a cue sheet's times.
constexpr long long CUE_FRAMES_PER_SECOND = 75;

struct CueTrack {
    int number = 0;
    std::string title;     // UTF-8; empty where the sheet gives none
    std::string performer; // the track's, else the sheet's
    std::filesystem::path file;
    long long start = 0;            // its INDEX 01, in CD frames
    std::optional<long long> end{}; // the next track's INDEX 01 in the same file
    int line = 0;                   // the line of its TRACK
    int fileline = 0;               // the line of its FILE
};

struct CueSheet {
    std::string title;
    std::string performer;
    std::vector<CueTrack> tracks;
};

// A cue sheet that cannot be used, naming the sheet and the line where reading stopped.
class CueError : public MessageError {
public:
    using MessageError::MessageError;
};

// The sheet's text (UTF-8) read; its files are named relative to folder. sheet names the sheet
// in messages. Raises CueError.
CueSheet parsecuesheet(const std::string& text, const std::filesystem::path& sheet,
                       const std::filesystem::path& folder);

// Reads the sheet; each file a track lies in must be there. Raises IoError, CueError.
CueSheet readcuesheet(const std::filesystem::path& sheet);

// The sample of a recording at rate that a time in CD frames falls on: exact where the rate is a
// multiple of 75 (44,100 and 48,000 Hz are), else the sample before.
long long cuesample(long long frames, int rate);

} // namespace zav
