/*
 * Finds out what a recording holds and turns it into an 8-bit mono wave at the wanted rate. probe
 * tries the MPEG decoder before libsndfile, and the Source it returns is what the other functions
 * decode by. importaudio first has levelgains find the gains, since the chain cannot be built
 * without them, then decodes on one thread while the other runs the chain and writes. The
 * LevelReport begun by levelgains is completed from the writer and the limiter, and its lines turn
 * the figures into messages.
 */
#include "zav/audio/audioimport.h"

#include "zav/audio/eightbitout.h"
#include "zav/audio/levelpasses.h"
#include "zav/audio/monodecoder.h"
#include "zav/audio/mpegframe.h"
#include "zav/audio/noiseshaper.h"
#include "zav/audio/pipeline.h"
#include "zav/audio/sndfileopen.h"
#include "zav/audio/soundchain.h"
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
#include <vector>

namespace zav::audioimport {

namespace {

constexpr int PERCENT = 100;
constexpr int MP3_LAYER = 3;

// The short name of a format for messages: libsndfile's own name cut at its first space, except
// where a plainer one is set here.
std::string formatname(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    // The question is about the library, not an open file, hence the null handle; a result other
    // than 0 means the format is not known.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return "audio";
    }
    const std::string name = info.name;
    // Decided by the container before the coding is looked at, so a wave that holds MP3 is still
    // called "WAV".
    if (info.format == SF_FORMAT_WAV || info.format == SF_FORMAT_WAVEX ||
        info.format == SF_FORMAT_RF64) {
        return "WAV";
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_MPEG_LAYER_III) {
        return "MP3";
    }
    // Opus and Vorbis can share the Ogg container, so only the coding tells them apart.
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS) {
        return "Opus";
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
        return "Ogg Vorbis";
    }
    return name.substr(0, name.find(' '));
}

// Ends in a space because the format name is joined straight on: "16-bit " and "WAV". Codings
// without a fixed sample width give nothing.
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
    // The length is tested first: the window starts out as zeros, and a rate that was never read
    // would pass for a rate of 0.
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
    // Without a tag it was the frame header itself that was recognised, so there is nothing behind
    // it to look at.
    if (tag == 0) {
        return true;
    }
    constexpr std::size_t ID_BYTES = 4;
    std::array<char, ID_BYTES> behind{};
    file->seek(static_cast<std::int64_t>(tag));
    // The file ends within four bytes of the tag, so no container can be named and it counts as
    // MPEG.
    if (file->read(behind.data(), behind.size()) != behind.size()) {
        return true;
    }
    const std::string_view id(behind.data(), behind.size());
    // The small "riff" is how a Wave64 file begins, the capital one a RIFF WAVE.
    return id != "fLaC" && id != "RIFF" && id != "RF64" && id != "riff" && id != "OggS" &&
           id != "FORM";
}

// Whether a RIFF WAVE gives a rate of 0 in its format chunk, which libsndfile refuses with a
// reason of its own that names no field.
bool waverateiszero(const Recording& recording) {
    ScanWindow window{};
    return waverateiszero(window, recording.openfile()->read(window.data(), window.size()));
}

} // namespace

Source probe(const Recording& recording) {
    // This has to come first: startsasmpeg below takes it as settled that the MPEG decoder found
    // nothing to decode.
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
        // Looked into only once libsndfile has refused, so a readable file is not opened for it;
        // any other refusal goes on with its own reason.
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
    // Narrower than eightbit below: only unsigned samples in a plain WAV, where eightbit takes
    // signed ones and other containers too. Both ask for one channel, since mixing several would
    // give values between the 8-bit steps.
    source.unsigned8 = major == SF_FORMAT_WAV && minor == SF_FORMAT_PCM_U8 && info.channels == 1;
    source.eightbit =
        (minor == SF_FORMAT_PCM_U8 || minor == SF_FORMAT_PCM_S8) && info.channels == 1;
    source.format = samplewidth(info.format) + formatname(info.format);
    return source;
}

// The wanted rate, else the source's own, else the default, taking the first that fits the header.
// A wanted rate that does not fit is passed over here without a message.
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
    // One decimal and a sign: a gain of 2 reads "+6.0", of 0.5 "-6.0". The gain must be above 0
    // for the logarithm.
    return {DECIBELS * std::log10(gain), 1, true};
}

// The share of all samples that count are, in per cent with two decimals: "0.52".
Decimal share(long long count, long long samples) {
    // At least one sample is assumed, so an empty recording gives 0.00 instead of a division by
    // zero.
    return {static_cast<double>(count) * PERCENT / static_cast<double>(std::max(samples, 1LL)), 2};
}

} // namespace

std::optional<Message> LevelReport::loudnessline() const {
    if (!measuredlufs) {
        return std::nullopt;
    }
    // Without a measured result the loudness reached is reckoned from the gain: -20 with a gain of
    // 2 gives -14.0.
    return Message{Say::LoudnessBrought,
                   {Decimal{*measuredlufs, 1},
                    Decimal{reachedlufs.value_or(*measuredlufs + DECIBELS * std::log10(gain)), 1},
                    decibels(gain)}};
}

std::vector<Message> LevelReport::lines() const {
    std::vector<Message> said;
    // At most one of these three is said. A loudness gain is reported when it differs from the
    // wanted one in either direction, a normalising gain only when it fell short.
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
        // The limiter's gain is a factor, turned here into a reduction without a minus sign: 0.5
        // reads 6.0.
        said.push_back({Say::Limited,
                        {Count{limited}, share(limited, samples),
                         Decimal{-DECIBELS * std::log10(limitedgain), 1}}});
    }
    return said;
}

// The span from the first to the last frame louder than threshold, quiet stretches between them
// included; nothing where no frame is. The whole range is decoded, since only its end shows which
// loud frame was the last.
std::optional<FrameRange> loudpart(const Recording& recording, const Source& source,
                                   const FrameRange& range, double threshold, const Watch& watch) {
    std::optional<FrameRange> loud;
    Progress progress(watch.progress, source.frames);
    MonoDecoder decoder(recording, source, range, watch.cancelled);
    std::vector<float> mono;
    std::size_t decoded = 0;
    while (decoder.next(mono, decoded)) {
        for (std::size_t i = 0; i < mono.size(); ++i) {
            // A sample exactly at the threshold still counts as quiet, and the sign does not
            // matter.
            if (std::fabs(mono[i]) > threshold) {
                const long long frame = decoder.at() + static_cast<long long>(i);
                // The end lies one past the last loud frame: loud frames 100 and 250 give first
                // 100 and 101 as the end, then 100 and 251.
                loud = FrameRange{loud ? loud->first : frame, frame + 1};
            }
        }
        progress.update(decoder.frames());
    }
    return loud;
}

long long countframes(const Recording& recording, const Source& source, const Watch& watch) {
    // The length is what is being counted: the announced one, where there is any, guides the
    // percentage.
    Progress progress(watch.progress, source.frames);
    MonoDecoder decoder(recording, source, FrameRange{}, watch.cancelled);
    std::vector<float> mono;
    std::size_t decoded = 0;
    // The samples are thrown away; decoding to the end is what makes the count true where the
    // header's is missing or wrong.
    while (decoder.next(mono, decoded)) {
        progress.update(decoder.frames());
    }
    return decoder.frames();
}

LevelReport importaudio(const Recording& recording, const Source& source, const Settings& settings,
                        const std::filesystem::path& wave) {
    // The wave is created before anything is decoded, and closed before the report is handed back.
    BinaryFile out(wave, BinaryFile::Mode::Create);
    const LevelReport report = importaudio(recording, source, settings, out);
    out.close();
    return report;
}

LevelReport importaudio(const Recording& recording, const Source& source, const Settings& settings,
                        BinaryFile& wave) {
    MonoDecoder decoder(recording, source, settings.range, settings.cancelled);
    // Every measuring pass decodes the recording once more: with two of them, 1,000,000 frames
    // make a total of 3,000,000.
    Progress progress(settings.progress,
                      decoder.announcedframes() * (1 + levelpasscount(settings)));
    long long done = 0;
    ChainGains gains;
    // Fills gains and moves done on by what its passes decoded, so it must run before the chains
    // are built and before the writing pass counts further.
    LevelReport report = levelgains(recording, source, settings, progress, done, gains);
    // This thread decodes and mixes (a decoder such as MP3's keeps it busy); the other runs the
    // whole chain, the rate change first.
    const bool resampling = decoder.rate() != settings.rate;
    SoundChain back = SoundChain::resampling(decoder.rate(), settings.rate, recording.path());
    // Built with the gains just found and meant for samples at the new rate, so it is joined
    // behind the rate change below.
    SoundChain shaping = SoundChain::shaping(settings, gains, SoundChain::Until::End);
    // Where a stage after the rate change changed the level, what passes full scale is counted
    // (the fades only bring the ends down).
    Settings unfaded = settings;
    unfaded.sound.fade = 0;
    // This chain processes nothing; it is built only to see whether any stage is left without the
    // fade. An import that does no more than fade is therefore not counted.
    const bool counting = !SoundChain::shaping(unfaded, gains, SoundChain::Until::End).empty();
    // From here the shaping stages belong to back, which is why the limiter is asked of back at
    // the end.
    back.then(std::move(shaping));
    const Sound& sound = settings.sound;
    // A gain of exactly 1 leaves each sample where it was, so it does not take the samples off the
    // 8-bit grid.
    const bool scaling = settings.level.changes() && gains.before != 1.0;
    // Samples already on the 8-bit grid that stay as they are need no dither.
    const bool ongrid = source.eightbit && !resampling && !scaling && !sound.changessamples();
    // Samples on the grid get neither dither nor noise shaping, whatever the settings ask; an
    // empty list of coefficients stands for no shaping.
    EightBitOut out(
        wave, {settings.rate, settings.dither && !ongrid,
               sound.noiseshape && !ongrid ? noiseshape(settings.rate) : std::vector<double>{},
               counting, sound.fade > 0});
    // Holds out by reference, so out has to live until the pipeline has ended.
    const SoundChain::Take write = [&out](std::vector<float>& samples) { out.write(samples); };
    runpipeline(decoder, {[&](std::vector<float>& block) { back.process(block, write); },
                          [&] {
                              // The chain may still hold samples back, and these must reach the
                              // writer before it is finished, or the end of the sound would be
                              // missing.
                              back.flush(write);
                              out.finish();
                          },
                          [&](std::size_t frames) {
                              // Goes on from where the measuring passes stopped, so the percentage
                              // does not fall back to 0 for the writing pass.
                              done += static_cast<long long>(frames);
                              progress.update(done);
                          }});
    // Read only after the pipeline has ended, when the counts are final. Frames are counted at the
    // source's rate and samples as written: one second brought from 44100 to 22050 gives about
    // twice as many frames as samples.
    report.frames = decoder.frames();
    report.samples = out.samples();
    report.clipped = out.clipped();
    // Null where the chain has no limiter; the report's limiter figures then stay as they were.
    if (const Limiter* limiter = back.limiter()) {
        report.limited = limiter->limited();
        report.limitedgain = limiter->lowestgain();
    }
    return report;
}

} // namespace zav::audioimport
