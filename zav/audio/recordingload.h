// The one road from a recording to a loaded wave: an 8-bit mono wave that the scan accepts is
// taken byte for byte as it stands; anything else that libsndfile reads is imported into an 8-bit
// mono wave first, at a rate chosen by one rule.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/write/diskprep.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// The name of the imported wave in its temporary folder.
constexpr const char* IMPORTED_WAVE = "imported.wav";

// What a front end asks of the rate.
struct RateChoice {
    // Resample to this rate, even an 8-bit mono wave that could be taken as it stands.
    std::optional<int> forced;
    // For an import: this rate where a disk header holds it, else the recording's own where one
    // holds that, else the default.
    std::optional<int> wanted;
    // An 8-bit unsigned mono wave that must be imported (one the scan refuses) keeps its rate.
    bool eight_bit_keeps_rate = false;
    // A level to set (normalising, a gain): every recording is imported then, an 8-bit mono wave
    // too, at its own rate unless another is asked for.
    bool changeslevel = false;
};

struct RecordingPlan {
    enum class Route {
        AsItStands, // loaded: the scan accepted the wave
        Import,     // source and rate say what to import
        Refused     // neither the scan nor libsndfile takes it
    };
    Route route = Route::Refused;
    DiskPrep::Loaded scanned;           // the scan of the recording as it stands
    audioimport::Source source;         // for an import
    int rate = 0;                       // the rate to import at
    Message reason{Say::IncorrectWave}; // for a refusal by libsndfile: its reason, naming the file
    // For a wave taken as it stands: sample bytes its data chunk announces past the file's end.
    // The disks hold the bytes there are: the scan is cut to them.
    std::uint64_t missingbytes = 0;
    std::int32_t announcedbytes = 0;
    // For a wave taken as it stands although a level was asked for: the import cannot read it.
    bool levelunchanged = false;
    // For a refusal: whether the file looks like a wave (it opens as a RIFF WAVE, or is named
    // .wav), though neither reader takes it.
    bool lookswave = false;

    // "Converted from 44100 Hz stereo 16-bit FLAC to 11025 Hz 8-bit mono", for an import.
    Message conversionline() const;
    // "tone.wav: its header announces 1000000 sample bytes, 100000 more than the file holds;
    // the disks hold the 900000 there are", for a wave with missing bytes.
    Message missingline(const std::filesystem::path& recording) const;
    // "tone.wav: the level is not changed: ...", for a level that could not be changed.
    Message levelline(const std::filesystem::path& recording) const;
    // Why a refused recording is not taken, in one line for a person who picked one file: too
    // short to be a recording; "Incorrect wave file!" for what looks like a wave; else the
    // decoder's reason.
    Message refusalline(const std::filesystem::path& recording) const;
    // The warnings of the plan, each naming the recording: the two above where they apply.
    std::vector<Message> warnings(const std::filesystem::path& recording) const;
};

// Scans the recording, which becomes prep's loaded wave where it is taken as it stands, and
// otherwise asks libsndfile what it holds. A wave whose rate a disk header cannot hold (above
// 65,535 Hz) is imported like any recording the scan refuses. Raises IoError when the file cannot
// be read.
RecordingPlan planrecording(DiskPrep& prep, const std::filesystem::path& recording,
                            const RateChoice& rates);

// Imports a planned recording into wave at the plan's rate, with the settings' dither, progress
// and cancel flag: the long part of the road, which a caller may run off its own thread. Raises as
// audioimport::importaudio.
audioimport::LevelReport importrecording(const std::filesystem::path& recording,
                                         const RecordingPlan& plan, audioimport::Settings settings,
                                         const std::filesystem::path& wave);

} // namespace zav
