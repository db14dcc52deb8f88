// Reading any recording libsndfile understands and turning it into an 8-bit unsigned mono wave:
// mixed down to mono, resampled with libsoxr, quantised with dither.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace zav::audioimport {

// A recording that libsndfile cannot read; the text holds libsndfile's reason.
class UnreadableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Source {
    int rate = 0;
    int channels = 0;
    long long frames = 0;    // negative when unknown
    bool unsigned8 = false;  // an 8-bit unsigned PCM RIFF WAVE
    bool eightbit = false;   // samples already on the 8-bit grid
    std::string description; // "44100 Hz stereo 16-bit FLAC"
};

// Asks libsndfile what the file holds. Raises UnreadableError.
Source probe(const std::filesystem::path& file);

struct Settings {
    int rate = 0;                     // the target rate
    bool dither = true;               // ignored where the samples are already on the 8-bit grid
    std::ostream* progress = nullptr; // where a percentage goes, or nothing
};

// Writes wave as an 8-bit unsigned mono RIFF WAVE of the recording at the target rate, one block
// at a time. Raises UnreadableError for a recording that fails while decoding, IoError when
// the wave cannot be written, std::length_error when it would reach 2 GiB.
void importaudio(const std::filesystem::path& file, const Source& source, const Settings& settings,
                 const std::filesystem::path& wave);

} // namespace zav::audioimport
