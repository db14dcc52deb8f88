// Reading any recording libsndfile understands and turning it into an 8-bit unsigned mono wave:
// mixed down to mono, resampled with libsoxr, quantised with dither. A recording that decodes
// only in part is refused, never cut short.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zav/audio/soundreader.h"
#include "zav/format/geometry.h"

namespace zav::audioimport {

// An import stopped because it was asked to.
class Cancelled : public MessageError {
public:
    Cancelled() : MessageError(Message{Say::ConversionCancelled}) {}
};

// Rates a converted recording may have: the disk header holds 16 bits.
constexpr int SMALLEST_RATE = SMALLEST_CONVERTED_RATE;
using zav::LARGEST_RATE;
// The rate a recording is converted to when nobody chose one: 74
// seconds of sound a disk, where 44.1 kHz would give 18.
constexpr int DEFAULT_RATE = 11025;

constexpr bool fitsheader(int rate) {
    return rate >= SMALLEST_RATE && rate <= LARGEST_RATE;
}

struct Source {
    int rate = 0;
    int channels = 0;
    long long frames = 0;   // negative when unknown
    bool unsigned8 = false; // an 8-bit unsigned PCM RIFF WAVE
    bool eightbit = false;  // samples already on the 8-bit grid
    bool mpeg = false;      // MPEG audio, decoded with libmpg123
    std::string format;     // "16-bit FLAC", "MP3": the samples and the container
};

// Asks libsndfile what the file holds. Raises UnreadableError.
Source probe(const Recording& recording);

// The rate to convert a recording to: the one wanted when it fits a disk header, else the
// recording's own when that fits, else the default.
int importrate(std::optional<int> wanted, const Source& source);

// What a conversion did, for the report: "Converted from 44100 Hz stereo 16-bit FLAC to
// 11025 Hz 8-bit mono".
Message conversiontext(const Source& source, int rate);

// The gains the level asks for: before the compressor, and after it.
struct ChainGains {
    double before = 1;
    double after = 1;
    bool operator==(const ChainGains&) const = default;
};

// The level of the samples before they are quantised to 8 bits: 8 bits hold 48 dB, and a
// recording that peaks at a quarter of full scale loses two of them.
struct Level {
    bool normalize = false; // scaled so that the highest peak reaches full scale
    double gaindb = 0;      // a fixed gain, in dB (with normalize, on top of it)
    // An integrated loudness to reach, in LUFS, with the limiter keeping the peaks below full
    // scale (instead of normalize and gaindb).
    std::optional<double> loudness{};
    // With loudness: the gains an album's loudness came to over all its recordings, applied as
    // they are instead of this recording's own measure, so that the album keeps its levels.
    std::optional<ChainGains> albumgains{};
    bool changes() const { return normalize || gaindb != 0 || loudness; }
    bool operator==(const Level&) const = default;
};

// The fades of an import where nobody chose another length, and the longest one may choose.
constexpr int DEFAULT_FADE_MS = 5;
constexpr int LONGEST_FADE_MS = 1000;

// What the import does to the sound for 8 bits besides the level, in the order of the chain:
// decode, mix, resample, high-pass, level, compressor, limiter, dither and noise shaping.
struct Sound {
    int highpass = 0;        // the high-pass's corner in Hz; 0 for none
    bool compress = false;   // the compressor, and the limiter after it
    bool noiseshape = false; // the quantiser's error shaped for the ear at the target rate
    // The raised-cosine fades at the ends, in milliseconds (0 for none): every import starts
    // and ends at the midpoint.
    int fade = DEFAULT_FADE_MS;
    // An 8-bit mono wave that could be taken as it stands is imported to be faded too (its
    // samples between the fades stay as they are).
    bool fadeeightbit = false;
    // Whether the samples change (noise shaping alone leaves samples on the 8-bit grid alone;
    // the fades touch only the ends).
    bool changessamples() const { return highpass > 0 || compress; }
    bool changes() const { return changessamples() || noiseshape || (fadeeightbit && fade > 0); }
    bool operator==(const Sound&) const = default;
};

// The corner of --highpass given without a number.
constexpr int DEFAULT_HIGHPASS = 30;

// The part of a recording to import, in its own frames: from first up to end (to its end when
// none).
struct FrameRange {
    long long first = 0;
    std::optional<long long> end{};
};

// How a front end follows and stops a long pass over a recording.
struct Watch {
    // Told the percentage done each time it grows, where the length is known.
    std::function<void(int percent)> progress;
    // Looked at block by block; once set, the pass stops with Cancelled.
    const std::atomic<bool>* cancelled = nullptr;
};

struct Settings {
    int rate = 0;       // the target rate
    bool dither = true; // ignored where the samples are already on the 8-bit grid
    Level level;
    Sound sound;
    FrameRange range;
    // Told the percentage done each time it grows, where the length is known.
    std::function<void(int percent)> progress;
    // Looked at block by block; once set, the import stops with Cancelled.
    const std::atomic<bool>* cancelled = nullptr;
};

// The highest gain normalising applies, as --gain allows: a recording of noise alone is not
// raised into full-scale noise.
constexpr double LARGEST_GAIN_DB = 48;

// What an import did to the level: the gain applied (1 for none) and the samples that lay past
// full scale after it, clipped.
struct LevelReport {
    double gain = 1;
    double wantedgain = 1; // what normalising asked for, where the largest gain held it back
    std::optional<double> targetlufs{};   // the loudness asked for
    std::optional<double> measuredlufs{}; // the recording's, where it could be measured
    // What the compressor and the gain after it bring it to, where the compressor is on.
    std::optional<double> reachedlufs{};
    long long clipped = 0;
    long long limited = 0;  // samples whose gain the limiter lowered
    double limitedgain = 1; // the lowest gain it gave one
    long long samples = 0;
    long long frames = 0; // the whole recording's, as it decoded
    // What a person should hear of it, each line naming no file: "normalising needs +90.3 dB;
    // held at +48.0 dB", "1234 samples (0.52 %) clipped at +12.0 dB"; none for a level that
    // went as asked; "the limiter lowered 1234 samples (0.52 %), at most 4.4 dB".
    std::vector<Message> lines() const;
    // What a loudness target did: "Loudness -23.4 LUFS, brought to -16.0 LUFS with +7.4 dB".
    std::optional<Message> loudnessline() const;
};

// Where the recording, within range, is louder than threshold (an amplitude, 1 for full scale):
// from its first such frame to just after its last; nothing for one quieter throughout. Decodes
// the whole recording; raises as importaudio does.
std::optional<FrameRange> loudpart(const Recording& recording, const Source& source,
                                   const FrameRange& range, double threshold,
                                   const Watch& watch = {});

// The frames a recording decodes to, by decoding it: for one that does not announce its length.
// Raises as importaudio does.
long long countframes(const Recording& recording, const Source& source, const Watch& watch = {});

// Writes wave as an 8-bit unsigned mono RIFF WAVE of the recording at the target rate, one block
// at a time. Normalising decodes the recording twice: once for its peak, once to convert it. Raises
// DamagedError for a recording that decodes only in part, UnreadableError for one that fails
// otherwise while decoding, IoError when the wave cannot be written, TooLargeError when it would
// reach 2 GiB, Cancelled when asked to stop.
LevelReport importaudio(const Recording& recording, const Source& source, const Settings& settings,
                        const std::filesystem::path& wave);
// The same into a file opened elsewhere (written from its position, left open).
LevelReport importaudio(const Recording& recording, const Source& source, const Settings& settings,
                        BinaryFile& wave);

} // namespace zav::audioimport
