/*
 * Converts a recording that libsndfile can read into an 8-bit mono wave. probe() describes the
 * source, importrate() picks a rate from that, and importaudio() opens the recording again and
 * streams it in blocks: mix to mono, resample with libsoxr where the rates differ, quantise,
 * write. The wave's header goes out first with no samples counted and is written again at the end,
 * when their number is known.
 */
#include "audioimport.h"

#include "binaryfile.h"
#include "geometry.h"
#include "littleendian.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace zav::audioimport {

namespace {

// Frames decoded at a time: the buffers are sized from this, so memory does not grow with the
// recording's length.
constexpr std::size_t BLOCK_FRAMES = 8192;
// Serves as both scale and midpoint: -1 becomes 0, 0 becomes 128, and 1 becomes 256, which the
// clamp brings down to 255.
constexpr double HALF_SCALE = 128.0;
constexpr int LARGEST_SAMPLE = 255;
// At this limit the RIFF size, 36 bytes and a pad byte more, still fits its 32 bits.
constexpr std::uint64_t LARGEST_DATA = 0x7FFFFFFF;
constexpr std::uint32_t DITHER_SEED = 0x5A56; // a fixed seed: the same input gives the same disks
constexpr int PERCENT = 100;

// The RIFF WAVE header of an 8-bit mono file: a "fmt " chunk and the "data" chunk's header.
struct WaveHeader {
    std::array<char, 4> riff;
    Le32 riffsize;
    std::array<char, 8> wavefmt;
    Le32 formatsize;
    Le16 formattag;
    Le16 channels;
    Le32 rate;
    Le32 bytespersecond;
    Le16 blockalign;
    Le16 bitspersample;
    std::array<char, 4> data;
    Le32 datasize;
};
// The struct is written to the file as it lies in memory, so padding between fields would shift
// all that follows.
static_assert(sizeof(WaveHeader) == 44, "an 8-bit mono wave's header is 44 bytes");

constexpr std::uint32_t FORMAT_CHUNK_BYTES = 16;
constexpr std::uint16_t PCM = 1;
constexpr std::uint16_t MONO = 1;
constexpr std::uint16_t BITS_PER_SAMPLE = 8;
constexpr std::uint32_t RIFF_SIZE_OVERHEAD = sizeof(WaveHeader) - 8; // all but "RIFF" and size

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

struct SoxrDeleter {
    void operator()(soxr* resampler) const { soxr_delete(resampler); }
};
using Resampler = std::unique_ptr<soxr, SoxrDeleter>;

Sndfile opensound(const std::filesystem::path& file, SF_INFO& info) {
    // libsndfile wants the format field zero when it opens a file for reading.
    info = SF_INFO{};
    Sndfile sound(sf_open(file.string().c_str(), SFM_READ, &info));
    if (!sound) {
        // There is no handle to ask after a failed open; with a null one libsndfile gives the
        // reason of the last failure.
        throw UnreadableError(displaypath(file) + ": " + sf_strerror(nullptr));
    }
    return sound;
}

std::string formatname(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return "audio";
    }
    const std::string name = info.name;
    // The container is tested before the codec, so a WAV file holding MP3 data is called WAV.
    if (info.format == SF_FORMAT_WAV || info.format == SF_FORMAT_WAVEX ||
        info.format == SF_FORMAT_RF64) {
        return "WAV";
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_MPEG_LAYER_III) {
        return "MP3";
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS) {
        return "Opus";
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
        return "Ogg Vorbis";
    }
    // Keeps the first word of libsndfile's name; a name without a space comes back whole, since
    // find() then gives npos.
    return name.substr(0, name.find(' '));
}

// The trailing space belongs to the text, so that a format with no fixed width adds nothing to the
// description.
std::string samplewidth(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit ";
    case SF_FORMAT_PCM_16:
        return "16-bit ";
    case SF_FORMAT_PCM_24:
        return "24-bit ";
    case SF_FORMAT_PCM_32:
        return "32-bit ";
    case SF_FORMAT_FLOAT:
        return "32-bit float ";
    case SF_FORMAT_DOUBLE:
        return "64-bit float ";
    default:
        return "";
    }
}

std::string channelname(int channels) {
    switch (channels) {
    case 1:
        return "mono";
    case 2:
        return "stereo";
    default:
        return std::to_string(channels) + "-channel";
    }
}

// The RIFF size counts the pad byte of an odd length, the data size does not: 5 samples give 36 +
// 5 + 1 = 42 and 5.
WaveHeader waveheader(std::uint32_t rate, std::uint32_t samples) {
    WaveHeader header{{'R', 'I', 'F', 'F'},
                      Le32(RIFF_SIZE_OVERHEAD + samples + (samples & 1u)),
                      {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '},
                      Le32(FORMAT_CHUNK_BYTES),
                      Le16(PCM),
                      Le16(MONO),
                      Le32(rate),
                      Le32(rate), // one byte a sample
                      Le16(1),
                      Le16(BITS_PER_SAMPLE),
                      {'d', 'a', 't', 'a'},
                      Le32(samples)};
    return header;
}

// Turns mono samples from -1 to 1 into 8-bit unsigned ones, with triangular dither of one step
// when asked. The noise comes from a small xorshift generator with a fixed seed: cheap enough for
// every sample, and the same input always gives the same disks.
class Quantiser {
public:
    explicit Quantiser(bool dither) : dither_(dither) {}

    std::uint8_t operator()(float sample) {
        double value = static_cast<double>(sample) * HALF_SCALE + HALF_SCALE;
        if (dither_) {
            // The difference of two even draws lies between -1 and 1, most often near 0, and
            // averages zero, so the level does not shift.
            value += uniform() - uniform();
        }
        // Clamped before the conversion: a float far outside -1 to 1 (or an infinity) would
        // overflow it. NaN lands on the midpoint.
        const double rounded = std::floor(value + ROUNDING);
        if (std::isnan(rounded)) {
            return static_cast<std::uint8_t>(HALF_SCALE);
        }
        return static_cast<std::uint8_t>(std::clamp(rounded, 0.0, double{LARGEST_SAMPLE}));
    }

private:
    // Steps the generator and scales its state to at least 0 and below 1. The state must never be
    // zero, for the shifts would keep it there; from a nonzero seed it cannot get there.
    double uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ * UNIT;
    }

    static constexpr double UNIT = 1.0 / 4294967296.0; // 2^-32
    static constexpr double ROUNDING = 0.5;
    bool dither_;
    std::uint32_t state_ = DITHER_SEED;
};

// Tells the percentage done each time it grows.
class Progress {
public:
    // Without a known length there is no percentage to tell: dropping the callback also keeps
    // update() from dividing by zero.
    Progress(const std::function<void(int)>& report, long long total)
        : report_(total > 0 ? report : nullptr), total_(total) {}
    void update(long long done) {
        if (!report_) {
            return;
        }
        // Of 20000 frames, 8192 give 40, 16384 give 81 and the last block 100. The cap holds where
        // more frames arrive than were announced.
        const int percent = static_cast<int>(std::min<long long>(done * PERCENT / total_, PERCENT));
        if (percent > shown_) {
            shown_ = percent;
            report_(percent);
        }
    }

private:
    std::function<void(int)> report_;
    long long total_;
    // Below zero, so that a first result of 0 percent is told too.
    int shown_ = -1;
};

} // namespace

Source probe(const std::filesystem::path& file) {
    SF_INFO info{};
    const Sndfile sound = opensound(file, info);
    Source source;
    source.rate = info.samplerate;
    source.channels = info.channels;
    source.frames = info.frames;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int minor = info.format & SF_FORMAT_SUBMASK;
    // Narrower than eightbit, which takes signed samples and other containers as well; eightbit is
    // what decides on dither in importaudio().
    source.unsigned8 = major == SF_FORMAT_WAV && minor == SF_FORMAT_PCM_U8 && info.channels == 1;
    source.eightbit =
        (minor == SF_FORMAT_PCM_U8 || minor == SF_FORMAT_PCM_S8) && info.channels == 1;
    source.description = std::to_string(info.samplerate) + " Hz " + channelname(info.channels) +
                         " " + samplewidth(info.format) + formatname(info.format);
    return source;
}

// A wanted rate that does not fit the header is passed over for the source's own, and that in turn
// for the default.
int importrate(std::optional<int> wanted, const Source& source) {
    if (wanted && fitsheader(*wanted)) {
        return *wanted;
    }
    return fitsheader(source.rate) ? source.rate : DEFAULT_RATE;
}

std::string conversiontext(const Source& source, int rate) {
    return "Converted from " + source.description + " to " + std::to_string(rate) +
           " Hz 8-bit mono";
}

// source must come from probe() on the same recording: the dither choice relies on it, while rate
// and channels are read afresh.
void importaudio(const std::filesystem::path& file, const Source& source, const Settings& settings,
                 const std::filesystem::path& wave) {
    SF_INFO info{};
    const Sndfile sound = opensound(file, info);
    const bool resampling = settings.rate != info.samplerate;
    Resampler resampler;
    if (resampling) {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        // One channel is enough, because the mix to mono comes before the resampling.
        resampler.reset(
            soxr_create(info.samplerate, settings.rate, 1, &error, &io, &quality, nullptr));
        if (error != nullptr) {
            throw UnreadableError(displaypath(file) + ": cannot resample: " + error);
        }
    }
    // Samples already on the 8-bit grid that stay as they are need no dither.
    Quantiser quantise(settings.dither && !(source.eightbit && !resampling));

    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> frames(BLOCK_FRAMES * channels);
    std::vector<float> mono(BLOCK_FRAMES);
    const double ratio = static_cast<double>(settings.rate) / info.samplerate;
    // Room for a block at the new rate and one block over: from 44100 to 22050 Hz, 4096 + 8192 =
    // 12288 samples.
    std::vector<float> resampled(static_cast<std::size_t>(BLOCK_FRAMES * ratio) + BLOCK_FRAMES);
    // Never shorter than a block, so emit() can also take mono samples that were not resampled.
    std::vector<std::uint8_t> bytes(resampled.size());

    BinaryFile out(wave, BinaryFile::Mode::Create);
    std::uint64_t written = 0;
    // Holds the header's place, so that the samples land behind it.
    const WaveHeader unfinished = waveheader(static_cast<std::uint32_t>(settings.rate), 0);
    out.write(&unfinished, sizeof unfinished);
    const auto emit = [&](const float* samples, std::size_t count) {
        // Tested before anything of this piece is quantised or written, in 64 bits so that the sum
        // cannot wrap.
        if (written + count > LARGEST_DATA) {
            throw std::length_error(
                "the converted recording would reach 2 GiB, more than a wave holds");
        }
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = quantise(samples[i]);
        }
        out.write(bytes.data(), count);
        written += count;
    };
    // Feeds a block to libsoxr and emits what it makes; a null input tells it that the recording
    // has ended.
    const auto resample = [&](const float* in, std::size_t count) {
        std::size_t used = 0;
        // One call may take only part of the input or fill the output buffer, so a block repeats
        // until it is used up, and the final drain until a call makes nothing.
        do {
            std::size_t taken = 0;
            std::size_t made = 0;
            if (const soxr_error_t error =
                    soxr_process(resampler.get(), in == nullptr ? nullptr : in + used, count - used,
                                 &taken, resampled.data(), resampled.size(), &made)) {
                throw UnreadableError(displaypath(file) + ": cannot resample: " + error);
            }
            used += taken;
            emit(resampled.data(), made);
            if (in == nullptr && made == 0) {
                return;
            }
        } while (in == nullptr || used < count);
    };

    Progress progress(settings.progress, info.frames);
    long long done = 0;
    while (true) {
        // Looked at once a block, so a cancel takes effect before the next read; a null pointer
        // means nobody can cancel.
        if (settings.cancelled != nullptr && settings.cancelled->load()) {
            throw Cancelled("the conversion was cancelled");
        }
        const sf_count_t got = sf_readf_float(sound.get(), frames.data(), BLOCK_FRAMES);
        if (got <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < count; ++i) {
            // The average, not the sum, keeps the mix within -1 to 1: 0.5 and -0.25 give 0.125.
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += frames[i * channels + c];
            }
            mono[i] = sum / static_cast<float>(channels);
        }
        if (resampling) {
            resample(mono.data(), count);
        } else {
            emit(mono.data(), count);
        }
        done += got;
        progress.update(done);
    }
    // The loop ends alike at the end of the sound and on a decoding error; only this tells them
    // apart.
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR) {
        throw UnreadableError(displaypath(file) + ": " + sf_strerror(sound.get()));
    }
    // The resampler still holds the end of the sound, which has to be written before the length is
    // final.
    if (resampling) {
        resample(nullptr, 0);
    }

    // RIFF chunks take an even number of bytes; the pad stays out of written, so the data size
    // remains the true count.
    if ((written & 1u) != 0) {
        const std::uint8_t pad = 0;
        out.write(&pad, 1);
    }
    // The wave scan reads a whole header window: a very short recording gets zero bytes behind
    // its RIFF chunk, which readers ignore.
    const std::uint64_t filebytes = sizeof(WaveHeader) + written + (written & 1u);
    // The RIFF size leaves these zeros out, as waveheader() works from the samples alone.
    if (filebytes < SCAN_WINDOW_BYTES) {
        const ScanWindow zeros{};
        out.write(zeros.data(), SCAN_WINDOW_BYTES - filebytes);
    }
    // Same size as the placeholder, so it overwrites that and leaves the samples untouched.
    out.seek(0);
    const WaveHeader finished =
        waveheader(static_cast<std::uint32_t>(settings.rate), static_cast<std::uint32_t>(written));
    out.write(&finished, sizeof finished);
    out.close();
}

} // namespace zav::audioimport
