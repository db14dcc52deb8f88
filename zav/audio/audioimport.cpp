#include "zav/audio/audioimport.h"

#include "zav/audio/blockqueue.h"
#include "zav/audio/dynamics.h"
#include "zav/audio/loudness.h"
#include "zav/audio/mpegframe.h"
#include "zav/audio/noiseshaper.h"
#include "zav/audio/quantiser.h"
#include "zav/audio/resampler.h"
#include "zav/audio/silencekeeper.h"
#include "zav/audio/sndfileopen.h"
#include "zav/format/riff.h"
#include "zav/format/wavescan.h"
#include "zav/format/wavewriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace zav::audioimport {

namespace {

// The blocks of samples are not filled before they are read into: a recording of many channels
// (up to 1,024) would fill megabytes it never uses.
constexpr std::size_t BLOCK_FRAMES = 8192;
// The blocks between the import's two threads, at the most, and the samples a block gathers
// before it is handed on.
constexpr std::size_t QUEUED_BLOCKS = 4;
constexpr std::size_t BATCH_SAMPLES = 16384;
// The 8-bit samples written at a time.
constexpr std::size_t WRITE_BLOCK = 8192;

// The decoding side stops: the other side has failed.
struct Stopped {};
constexpr int PERCENT = 100;
constexpr int MP3_LAYER = 3;

std::string formatname(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return "audio";
    }
    const std::string name = info.name;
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
    return name.substr(0, name.find(' '));
}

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

// Whether the first bytes are those of a RIFF WAVE whose format chunk gives a rate of 0.
bool waverateiszero(const ScanWindow& window, std::size_t got) {
    constexpr std::size_t RATE_END = riff::RATE_OFFSET + sizeof(Le32);
    return got >= RATE_END && std::memcmp(window.data(), "RIFF", 4) == 0 &&
           std::memcmp(window.data() + riff::WAVE_OFFSET, "WAVEfmt ", riff::WAVEFMT_BYTES) == 0 &&
           read_little_endian(window.data() + riff::RATE_OFFSET, sizeof(Le32)) == 0;
}

// Whether the recording starts as MPEG audio does: with a frame header, or with an ID3v2 tag
// that no container libsndfile reads follows (a FLAC or a wave behind such a tag is its own).
// Such a recording that the MPEG decoder refuses is not given to libsndfile, whose own MPEG
// decoder would talk on the terminal.
bool startsasmpeg(const Recording& recording) {
    const std::unique_ptr<BinaryFile> file = recording.openfile();
    ScanWindow window{};
    const std::size_t got = file->read(window.data(), window.size());
    if (!mpegframe::looksmpeg(window.data(), got)) {
        return false;
    }
    const std::size_t tag = mpegframe::id3v2bytes(window.data(), got);
    if (tag == 0) {
        return true;
    }
    constexpr std::size_t ID_BYTES = 4;
    std::array<char, ID_BYTES> behind{};
    file->seek(static_cast<std::int64_t>(tag));
    if (file->read(behind.data(), behind.size()) != behind.size()) {
        return true;
    }
    const std::string_view id(behind.data(), behind.size());
    return id != "fLaC" && id != "RIFF" && id != "RF64" && id != "riff" && id != "OggS" &&
           id != "FORM";
}

// Whether a RIFF WAVE gives a rate of 0 in its format chunk, which libsndfile refuses with a
// reason of its own that names no field.
bool waverateiszero(const Recording& recording) {
    ScanWindow window{};
    return waverateiszero(window, recording.openfile()->read(window.data(), window.size()));
}

// How far a sample may lie beyond full scale when it enters the chain: 24 dB, far above what any
// recording means to hold, and low enough that every stage's state stays finite whatever gain
// follows. A sample beyond it is a click the quantiser clips and counts, not an overflow that
// silences what follows.
constexpr float CHAIN_BOUND = 16.0f;

// A sample, or silence (+0) where it is not a finite number: by its exponent bits and a mask,
// without a branch, so that the compiler can treat a whole block of samples at once; then held
// within the chain's bound.
inline float finite(float sample) {
    constexpr std::uint32_t EXPONENT = 0x7F800000;
    const auto bits = std::bit_cast<std::uint32_t>(sample);
    const std::uint32_t keep = (bits & EXPONENT) != EXPONENT ? ~0u : 0u;
    return std::clamp(std::bit_cast<float>(bits & keep), -CHAIN_BOUND, CHAIN_BOUND);
}

// Mono samples from interleaved frames: the mean of the channels, where a sample that is not a
// finite number counts as silence, before it can reach the resampler's filter. Mono and stereo,
// nearly every recording, have loops of their own that the compiler can vectorise; the sums and
// the division are the same as in the general loop.
void mixdown(const float* frames, std::size_t count, std::size_t channels, float* mono) {
    constexpr std::size_t STEREO = 2;
    if (channels == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            mono[i] = finite(frames[i]);
        }
        return;
    }
    if (channels == STEREO) {
        for (std::size_t i = 0; i < count; ++i) {
            mono[i] = (finite(frames[STEREO * i]) + finite(frames[STEREO * i + 1])) / 2.0f;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += finite(frames[i * channels + c]);
        }
        mono[i] = sum / static_cast<float>(channels);
    }
}

// Tells the percentage done each time it grows.
class Progress {
public:
    Progress(const std::function<void(int)>& report, long long total)
        : report_(total > 0 ? report : nullptr), total_(total) {}
    void update(long long done) {
        if (!report_) {
            return;
        }
        const int percent = static_cast<int>(std::min<long long>(done * PERCENT / total_, PERCENT));
        if (percent > shown_) {
            shown_ = percent;
            report_(percent);
        }
    }

private:
    std::function<void(int)> report_;
    long long total_;
    int shown_ = -1;
};

// The part of a block of count frames, from position on in the recording, that lies in range:
// where it starts in the block and how many frames it has.
std::pair<std::size_t, std::size_t> inrange(const FrameRange& range, long long position,
                                            std::size_t count) {
    const long long from = std::max(range.first, position);
    const long long to = std::min(range.end.value_or(position + static_cast<long long>(count)),
                                  position + static_cast<long long>(count));
    if (to <= from) {
        return {0, 0};
    }
    return {static_cast<std::size_t>(from - position), static_cast<std::size_t>(to - from)};
}

} // namespace

Source probe(const Recording& recording) {
    if (const std::optional<MpegStream> mpeg = probempeg(recording)) {
        Source source;
        source.rate = mpeg->rate;
        source.channels = mpeg->channels;
        source.frames = mpeg->frames;
        source.mpeg = true;
        source.format = mpeg->layer == MP3_LAYER ? "MP3" : "MPEG-1/2";
        return source;
    }
    if (startsasmpeg(recording)) {
        throw UnreadableError(Message{Say::NoMpegFrameDecodes, {File{recording.path()}}});
    }
    SF_INFO info{};
    try {
        info = probesndfile(recording);
    } catch (const UnreadableError&) {
        if (waverateiszero(recording)) {
            throw UnreadableError(Message{Say::SampleRateZero, {File{recording.path()}}});
        }
        throw;
    }
    Source source;
    source.rate = info.samplerate;
    source.channels = info.channels;
    source.frames = info.frames;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int minor = info.format & SF_FORMAT_SUBMASK;
    source.unsigned8 = major == SF_FORMAT_WAV && minor == SF_FORMAT_PCM_U8 && info.channels == 1;
    source.eightbit =
        (minor == SF_FORMAT_PCM_U8 || minor == SF_FORMAT_PCM_S8) && info.channels == 1;
    source.format = samplewidth(info.format) + formatname(info.format);
    return source;
}

int importrate(std::optional<int> wanted, const Source& source) {
    if (wanted && fitsheader(*wanted)) {
        return *wanted;
    }
    return fitsheader(source.rate) ? source.rate : DEFAULT_RATE;
}

Message conversiontext(const Source& source, int rate) {
    return {Say::ConvertedFrom,
            {Number{source.rate}, Channels{source.channels}, Text{source.format}, Number{rate}}};
}

namespace {

constexpr double DECIBELS = 20;

// A gain in decibels, "+12.0".
Decimal decibels(double gain) {
    return {DECIBELS * std::log10(gain), 1, true};
}

// The share of all samples that count are, in per cent with two decimals: "0.52".
Decimal share(long long count, long long samples) {
    return {static_cast<double>(count) * PERCENT / static_cast<double>(std::max(samples, 1LL)), 2};
}

} // namespace

std::optional<Message> LevelReport::loudnessline() const {
    if (!measuredlufs) {
        return std::nullopt;
    }
    return Message{Say::LoudnessBrought,
                   {Decimal{*measuredlufs, 1},
                    Decimal{reachedlufs.value_or(*measuredlufs + DECIBELS * std::log10(gain)), 1},
                    decibels(gain)}};
}

std::vector<Message> LevelReport::lines() const {
    std::vector<Message> said;
    if (targetlufs && !measuredlufs) {
        said.push_back({Say::LoudnessUnmeasured});
    } else if (measuredlufs && wantedgain != gain) {
        said.push_back({Say::LoudnessHeld, {decibels(wantedgain), decibels(gain)}});
    } else if (wantedgain > gain) {
        said.push_back({Say::NormalisingHeld, {decibels(wantedgain), decibels(gain)}});
    }
    if (clipped > 0) {
        said.push_back({Say::Clipped, {Count{clipped}, share(clipped, samples), decibels(gain)}});
    }
    if (limited > 0) {
        said.push_back({Say::Limited,
                        {Count{limited}, share(limited, samples),
                         Decimal{-DECIBELS * std::log10(limitedgain), 1}}});
    }
    return said;
}

namespace {

// Decodes the whole recording, a block at a time, and hands take the mono samples of each block
// that lie in range, with the frame they start at; every frame is decoded, so that a damaged
// recording is refused wherever the damage lies. decoded hears how many frames each block had.
void decodemono(
    const Recording& recording, const Source& source, const FrameRange& range,
    const std::atomic<bool>* cancelled,
    const std::function<void(float* samples, std::size_t count, long long at, int rate)>& take,
    const std::function<void(std::size_t decoded)>& decoded = nullptr) {
    const std::unique_ptr<SoundReader> reader = opensoundreader(recording, source.mpeg);
    const auto channels = static_cast<std::size_t>(reader->channels());
    const auto frames = std::make_unique_for_overwrite<float[]>(BLOCK_FRAMES * channels);
    const auto mono = std::make_unique_for_overwrite<float[]>(BLOCK_FRAMES);
    long long position = 0;
    while (const std::size_t count = reader->read(frames.get(), BLOCK_FRAMES)) {
        if (cancelled != nullptr && cancelled->load()) {
            throw Cancelled();
        }
        const auto [first, kept] = inrange(range, position, count);
        mixdown(frames.get() + first * channels, kept, channels, mono.get());
        take(mono.get(), kept, position + static_cast<long long>(first), reader->rate());
        position += static_cast<long long>(count);
        if (decoded) {
            decoded(count);
        }
    }
    reader->finish();
}

// A decode of its own for what the level needs to know first: the samples as the level stage
// will meet them, resampled to the target rate (which takes away what lies above the new rate's
// half, and may raise the peaks) and through the high-pass, handed to take block by block.
void firstpass(const Recording& recording, const Source& source, const Settings& settings,
               Progress& progress, long long& done,
               const std::function<void(const float*, std::size_t)>& take) {
    std::optional<HighPass> highpass;
    if (settings.sound.highpass > 0) {
        highpass.emplace(settings.sound.highpass, settings.rate);
    }
    std::vector<float> block;
    const Resampler::Sink filtered = [&](const float* samples, std::size_t count) {
        if (!highpass) {
            take(samples, count);
            return;
        }
        block.assign(samples, samples + count);
        highpass->process(block.data(), count);
        take(block.data(), count);
    };
    std::unique_ptr<Resampler> resampler;
    decodemono(
        recording, source, settings.range, settings.cancelled,
        [&](float* samples, std::size_t count, long long, int rate) {
            if (rate == settings.rate) {
                filtered(samples, count);
                return;
            }
            if (!resampler) {
                resampler = std::make_unique<Resampler>(rate, settings.rate, recording.path());
            }
            resampler->process(samples, count, filtered);
        },
        [&](std::size_t count) {
            done += static_cast<long long>(count);
            progress.update(done);
        });
    if (resampler) {
        resampler->flush(filtered);
    }
}

// The gain that normalising asks for: the highest absolute sample to full scale.
double normalisinggain(const Recording& recording, const Source& source, const Settings& settings,
                       Progress& progress, long long& done) {
    float peak = 0;
    firstpass(recording, source, settings, progress, done,
              [&](const float* samples, std::size_t count) {
                  for (std::size_t i = 0; i < count; ++i) {
                      peak = std::max(peak, std::fabs(samples[i]));
                  }
              });
    return peak > 0 ? 1.0 / static_cast<double>(peak) : 1.0;
}

// The recording's integrated loudness as the level stage meets it; with a compressor, as the
// compressor gives it out after a gain of before.
std::optional<double> loudnessof(const Recording& recording, const Source& source,
                                 const Settings& settings, Progress& progress, long long& done,
                                 std::optional<double> compressedafter = std::nullopt) {
    LoudnessMeter meter(settings.rate);
    std::optional<Compressor> compressor;
    if (compressedafter) {
        compressor.emplace(settings.rate);
    }
    std::vector<float> block;
    firstpass(recording, source, settings, progress, done,
              [&](const float* samples, std::size_t count) {
                  if (!compressor) {
                      meter.add(samples, count);
                      return;
                  }
                  block.resize(count);
                  for (std::size_t i = 0; i < count; ++i) {
                      block[i] = static_cast<float>(samples[i] * *compressedafter);
                  }
                  compressor->process(block.data(), count);
                  meter.add(block.data(), count);
              });
    return meter.integrated();
}

// The passes a level needs before the import, and the gains they come to: report's gain before
// the compressor, and aftergain after it. A loudness target is met on what the compressor gives
// out: the recording is brought to the target, compressed, measured again and brought to it
// once more.
LevelReport levelgains(const Recording& recording, const Source& source, const Settings& settings,
                       Progress& progress, long long& done, double& aftergain) {
    const Level& level = settings.level;
    LevelReport report;
    report.gain = std::pow(10.0, level.gaindb / DECIBELS);
    report.wantedgain = report.gain;
    aftergain = 1;
    const double largest = std::pow(10.0, LARGEST_GAIN_DB / DECIBELS);
    if (level.normalize) {
        const double tofullscale = normalisinggain(recording, source, settings, progress, done);
        report.wantedgain = report.gain * tofullscale;
        report.gain *= std::min(tofullscale, largest);
        return report;
    }
    if (!level.loudness) {
        return report;
    }
    report.targetlufs = *level.loudness;
    report.measuredlufs = loudnessof(recording, source, settings, progress, done);
    if (!report.measuredlufs) {
        return report;
    }
    report.wantedgain = std::pow(10.0, (*level.loudness - *report.measuredlufs) / DECIBELS);
    report.gain = std::clamp(report.wantedgain, 1 / largest, largest);
    if (settings.sound.compress) {
        const std::optional<double> compressed =
            loudnessof(recording, source, settings, progress, done, report.gain);
        if (compressed) {
            aftergain = std::pow(10.0, (*level.loudness - *compressed) / DECIBELS);
            report.reachedlufs = *level.loudness;
        }
    }
    return report;
}

} // namespace

std::optional<FrameRange> loudpart(const Recording& recording, const Source& source,
                                   const FrameRange& range, double threshold, const Watch& watch) {
    std::optional<FrameRange> loud;
    Progress progress(watch.progress, source.frames);
    long long done = 0;
    decodemono(
        recording, source, range, watch.cancelled,
        [&](const float* samples, std::size_t count, long long at, int) {
            for (std::size_t i = 0; i < count; ++i) {
                if (std::fabs(samples[i]) > threshold) {
                    const long long frame = at + static_cast<long long>(i);
                    loud = FrameRange{loud ? loud->first : frame, frame + 1};
                }
            }
        },
        [&](std::size_t count) {
            done += static_cast<long long>(count);
            progress.update(done);
        });
    return loud;
}

long long countframes(const Recording& recording, const Source& source, const Watch& watch) {
    long long frames = 0;
    // The length is what is being counted: the announced one, where there is any, guides the
    // percentage.
    Progress progress(watch.progress, source.frames);
    decodemono(
        recording, source, FrameRange{}, watch.cancelled,
        [](float*, std::size_t, long long, int) {},
        [&](std::size_t count) {
            frames += static_cast<long long>(count);
            progress.update(frames);
        });
    return frames;
}

LevelReport importaudio(const Recording& recording, const Source& source, const Settings& settings,
                        const std::filesystem::path& wave) {
    BinaryFile out(wave, BinaryFile::Mode::Create);
    const LevelReport report = importaudio(recording, source, settings, out);
    out.close();
    return report;
}

LevelReport importaudio(const Recording& recording, const Source& source, const Settings& settings,
                        BinaryFile& wave) {
    const std::filesystem::path& file = recording.path();
    const std::unique_ptr<SoundReader> reader = opensoundreader(recording, source.mpeg);
    const bool resampling = settings.rate != reader->rate();
    std::unique_ptr<Resampler> resampler;
    if (resampling) {
        resampler = std::make_unique<Resampler>(reader->rate(), settings.rate, file);
    }
    const Level& level = settings.level;
    const int passes = (level.normalize || level.loudness ? 2 : 1) +
                       (level.loudness && settings.sound.compress ? 1 : 0);
    Progress progress(settings.progress, reader->announcedframes() * passes);
    long long done = 0;
    double aftergain = 1;
    LevelReport report = levelgains(recording, source, settings, progress, done, aftergain);
    // A gain of exactly 1 (a peak at full scale already, or silence) leaves the level alone.
    const bool scaling = level.changes() && report.gain != 1.0;
    const Sound& sound = settings.sound;
    // Samples already on the 8-bit grid that stay as they are need no dither.
    const bool ongrid = source.eightbit && !resampling && !scaling && !sound.changessamples();
    Quantiser quantise(settings.dither && !ongrid, sound.noiseshape && !ongrid
                                                       ? noiseshape(settings.rate)
                                                       : std::vector<double>{});
    // The high-pass works at the target rate, after the resampler: the same filter for the few
    // tens of hertz it takes away, on a quarter of the samples of a CD's rate.
    std::optional<HighPass> highpass;
    if (sound.highpass > 0) {
        highpass.emplace(sound.highpass, settings.rate);
    }
    // The limiter follows the compressor, and keeps the peaks of a loudness target below full
    // scale.
    std::optional<Compressor> compressor;
    std::optional<Limiter> limiter;
    if (sound.compress) {
        compressor.emplace(settings.rate);
    }
    if (sound.compress || level.loudness) {
        limiter.emplace(settings.rate);
    }

    const auto channels = static_cast<std::size_t>(reader->channels());
    const auto frames = std::make_unique_for_overwrite<float[]>(BLOCK_FRAMES * channels);
    const auto mono = std::make_unique_for_overwrite<float[]>(BLOCK_FRAMES);
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(WRITE_BLOCK);
    EightBitWaveWriter out(wave, static_cast<std::uint32_t>(settings.rate));
    // Where a stage changed the samples (a gain, the high-pass's overshoot), what passes full
    // scale is clipped, and counted.
    const bool counting = limiter || scaling || highpass;
    // Where noise is added, digital silence is kept free of it.
    std::optional<SilenceKeeper> keeper;
    if ((settings.dither || sound.noiseshape) && !ongrid) {
        keeper.emplace(settings.rate);
    }
    std::vector<std::uint8_t> kept;
    const Resampler::Sink writeblock = [&](const float* samples, std::size_t count) {
        // With the limiter the gain came before it; what passes full scale is counted.
        const double gain = limiter || !scaling ? 1.0 : report.gain;
        if (quantise.shaping()) {
            quantise.shapedrun(samples, count, gain, counting ? &report.clipped : nullptr,
                               bytes.get());
        } else if (counting) {
            for (std::size_t i = 0; i < count; ++i) {
                bytes[i] = quantise(samples[i], gain, report.clipped);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                bytes[i] = quantise(samples[i]);
            }
        }
        report.samples += static_cast<long long>(count);
        if (!keeper) {
            out.append(bytes.get(), count);
            return;
        }
        kept.clear();
        keeper->process(samples, bytes.get(), count, kept);
        out.append(kept.data(), kept.size());
    };
    const Resampler::Sink write = [&](const float* samples, std::size_t count) {
        for (std::size_t start = 0; start < count; start += WRITE_BLOCK) {
            writeblock(samples + start, std::min(WRITE_BLOCK, count - start));
        }
    };
    // Two threads: this one decodes, mixes and resamples; the other takes the blocks in their
    // order through the high-pass, the level, the compressor and the limiter to the 8-bit
    // samples and the file. The same blocks in the same order: the same bytes as one thread would
    // write.
    BlockQueue blocks(QUEUED_BLOCKS);
    std::vector<float> batch;
    constexpr std::size_t BATCH_ROOM =
        BATCH_SAMPLES + std::max(BLOCK_FRAMES, Resampler::OUTPUT_BLOCK);
    batch.reserve(BATCH_ROOM);
    const auto handon = [&](bool last) {
        if (!last && batch.size() < BATCH_SAMPLES) {
            return;
        }
        if (!blocks.push(std::move(batch))) {
            throw Stopped();
        }
        batch = blocks.spare();
        batch.reserve(BATCH_ROOM);
    };
    const Resampler::Sink resampled = [&](const float* samples, std::size_t count) {
        batch.insert(batch.end(), samples, samples + count);
        handon(false);
    };
    std::vector<float> limited;
    const auto emit = [&](std::vector<float>& samples) {
        if (highpass) {
            highpass->process(samples.data(), samples.size());
        }
        if (!limiter) {
            write(samples.data(), samples.size());
            return;
        }
        if (scaling) {
            for (float& sample : samples) {
                sample = static_cast<float>(sample * report.gain);
            }
        }
        if (compressor) {
            compressor->process(samples.data(), samples.size());
        }
        if (aftergain != 1) {
            for (float& sample : samples) {
                sample = static_cast<float>(sample * aftergain);
            }
        }
        limited.clear();
        limiter->process(samples.data(), samples.size(), limited);
        write(limited.data(), limited.size());
    };
    std::exception_ptr makerfailure;
    std::thread maker([&] {
        try {
            while (std::optional<std::vector<float>> block = blocks.pop()) {
                emit(*block);
                blocks.giveback(std::move(*block));
            }
            if (limiter) {
                limited.clear();
                limiter->flush(limited);
                write(limited.data(), limited.size());
                report.limited = limiter->limited();
                report.limitedgain = limiter->lowestgain();
            }
            if (keeper) {
                kept.clear();
                keeper->flush(kept);
                out.append(kept.data(), kept.size());
            }
        } catch (...) {
            makerfailure = std::current_exception();
            blocks.stop();
        }
    });
    try {
        while (true) {
            if (settings.cancelled != nullptr && settings.cancelled->load()) {
                throw Cancelled();
            }
            const std::size_t count = reader->read(frames.get(), BLOCK_FRAMES);
            if (count == 0) {
                break;
            }
            // Frames outside the range are decoded (a damaged recording is still refused) and
            // left out.
            const auto [first, kept] = inrange(settings.range, report.frames, count);
            report.frames += static_cast<long long>(count);
            if (kept > 0) {
                mixdown(frames.get() + first * channels, kept, channels, mono.get());
                if (resampler) {
                    resampler->process(mono.get(), kept, resampled);
                } else {
                    resampled(mono.get(), kept);
                }
            }
            done += static_cast<long long>(count);
            progress.update(done);
        }
        reader->finish();
        if (resampler) {
            resampler->flush(resampled);
        }
        handon(true);
        blocks.close();
    } catch (const Stopped&) {
        // The other thread failed: its reason is raised below.
    } catch (...) {
        blocks.stop();
        maker.join();
        throw;
    }
    maker.join();
    if (makerfailure) {
        std::rethrow_exception(makerfailure);
    }
    out.finish();
    return report;
}

} // namespace zav::audioimport
