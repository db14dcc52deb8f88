// zavconv on recordings other than 8-bit mono waves: mixed down, resampled, quantised with dither.
#include "recordings.h"
#include "resultreader.h"
#include "testfiles.h"
#include "zav/audio/audioimport.h"
#include "zav/audio/recordingpart.h"
#include "zavconvrun.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <thread>

using testing_support::Bytes;
using testing_support::ProgramRun;
using testing_support::TempDir;

namespace {

constexpr std::size_t DISK = 819200;

void sox(const std::string& arguments) {
    ASSERT_EQ(testing_support::run("sox -R " + arguments + " 2>/dev/null"), 0) << arguments;
}

// The sample block of disk n as the Hobeta bodies of both halves hold it.
Bytes diskblock(const std::filesystem::path& result, int n) {
    return testing_support::readdiskfolders(result, n).samples;
}

// Every file under result, by relative path.
std::map<std::string, Bytes> tree(const std::filesystem::path& result) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(result)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), result).string()] =
                testing_support::readbytes(entry.path());
        }
    }
    return files;
}

class AudioImport : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::havesox()) {
            GTEST_SKIP() << "sox is not installed";
        }
    }
    // Converts a recording into its own folder and returns what it wrote.
    std::map<std::string, Bytes> convert(const std::string& file,
                                         std::vector<std::string> extra = {}) {
        const std::string out = "out-" + file;
        extra.insert(extra.end(), {"-q", "-o", out, file});
        const ProgramRun run = zavconv(extra, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        return tree(dir / out / "result");
    }

    TempDir dir;
};

TEST_F(AudioImport, EightBitSamplesComeThroughTheImportUnchanged) {
    sox("-r 11025 -c 1 -n -b 8 -e unsigned-integer " + (dir / "plain.wav").string() +
        " synth 900000s whitenoise vol 0.8");
    sox((dir / "plain.wav").string() + " " + (dir / "plain.flac").string());
    // The same wave with a long LIST chunk before its data, out of the scan's header window.
    Bytes wave = testing_support::readbytes(dir / "plain.wav");
    const Bytes samples(wave.begin() + 44, wave.end());
    const Bytes listed = testing_support::makewave(
        samples, 11025, testing_support::riffchunk("LIST", Bytes(300, 'x')));
    testing_support::writebytes(dir / "listed.wav", listed);

    const auto direct = convert("plain.wav");
    ASSERT_EQ(direct.size(), 32u);
    // Without the fades at the ends, which an import adds.
    EXPECT_TRUE(direct == convert("plain.flac", {"--fade", "0"}))
        << "8-bit FLAC through the import";
    EXPECT_TRUE(direct == convert("listed.wav", {"--fade", "0"}))
        << "8-bit wave the scan refuses, through the import";
    EXPECT_TRUE(direct == convert("plain.wav", {"-R", "11025", "--fade", "0"}))
        << "a resample to its own rate";
}

TEST_F(AudioImport, ReportsWhatWasConvertedFrom) {
    sox("-n -r 44100 -c 2 -b 16 " + (dir / "cd.flac").string() + " synth 3 sine 1000 vol 0.8");
    const ProgramRun run = zavconv({"-i", "-R", "11025", "cd.flac"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wave length: 33075 bytes\nWave rate: 11025 Hz\nWave time: 00:03\n"
                       "Total size: 1 ZAV-disks\n"
                       "Converted from 44100 Hz stereo 16-bit FLAC to 11025 Hz 8-bit mono\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
}

// Tone and level against sox's own conversion of the same recording.
TEST_F(AudioImport, ResampledToneMatchesSox) {
    const auto source = (dir / "tone.wav").string();
    sox("-n -r 44100 -c 2 -b 16 " + source + " synth 10 sine 1000 vol 0.9");
    sox(source + " -r 11025 -c 1 -b 8 -e unsigned-integer " + (dir / "sox.wav").string());
    const ProgramRun run = zavconv({"-q", "-R", "11025", "tone.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;

    const Bytes ours = diskblock(dir / "result", 1);
    const Bytes soxwave = testing_support::readbytes(dir / "sox.wav");
    const Bytes reference(soxwave.begin() + 44, soxwave.end());
    ASSERT_EQ(reference.size(), 110250u);
    // Both resamplers delay the signal a little: compare at the best lag.
    constexpr int LAGS = 40;
    constexpr std::size_t SPAN = 100000;
    double bestnoise = 1e300;
    for (int lag = -LAGS; lag <= LAGS; ++lag) {
        double noise = 0;
        for (std::size_t i = LAGS; i < SPAN; ++i) {
            const double diff = double(ours[i + lag]) - double(reference[i]);
            noise += diff * diff;
        }
        bestnoise = std::min(bestnoise, noise);
    }
    double signal = 0;
    for (std::size_t i = LAGS; i < SPAN; ++i) {
        signal += (double(reference[i]) - 128) * (double(reference[i]) - 128);
    }
    const double snr = 10 * std::log10(signal / bestnoise);
    EXPECT_GE(snr, 35.0);

    int crossings = 0;
    for (std::size_t i = 1; i < SPAN; ++i) {
        crossings += (ours[i - 1] < 128) != (ours[i] < 128) && (ours[i - 1] < 128) ? 1 : 0;
    }
    const double frequency = crossings * 11025.0 / SPAN;
    EXPECT_NEAR(frequency, 1000.0, 10.0);
}

TEST_F(AudioImport, FlacGivesTheSameDisksAsTheSameWave) {
    sox("-n -r 44100 -c 2 -b 16 " + (dir / "mix.wav").string() +
        " synth 25 sine 300 sine 2000 vol 0.7");
    sox((dir / "mix.wav").string() + " " + (dir / "mix.flac").string());
    const auto wave = convert("mix.wav", {"-R", "22050"});
    ASSERT_EQ(wave.size(), 16u);
    EXPECT_TRUE(wave == convert("mix.flac", {"-R", "22050"}));
}

// Without dither a 16-bit sample s becomes round(s / 256) + 128, clipped to 0 to 255.
TEST_F(AudioImport, QuantisesWithoutDitherWhenAsked) {
    const std::vector<std::int16_t> values = {0,      127,   128,  256,   -256,
                                              -32768, 32767, 1000, -1000, 383};
    Bytes pcm;
    for (int repeat = 0; repeat < 100; ++repeat) {
        for (const std::int16_t v : values) {
            pcm.push_back(static_cast<std::uint8_t>(v & 0xFF));
            pcm.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    }
    Bytes wave = testing_support::makewave(pcm, 16000);
    wave[32] = 2;  // block align
    wave[34] = 16; // bits per sample
    wave[28] = 0x00;
    wave[29] = 0x7D; // bytes per second: 32,000
    testing_support::writebytes(dir / "sixteen.wav", wave);

    const ProgramRun run =
        zavconv({"-q", "--no-dither", "--fade", "0", "-R", "16000", "sixteen.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes block = diskblock(dir / "result", 1);
    const Bytes expected = {128, 128, 129, 129, 127, 0, 255, 132, 124, 129};
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 10), expected);

    const ProgramRun dithered =
        zavconv({"-q", "-R", "16000", "-o", "dithered", "sixteen.wav"}, dir.path());
    ASSERT_EQ(dithered.status, 0) << dithered.err;
    EXPECT_NE(diskblock(dir / "dithered" / "result", 1), block);
}

// Float samples far outside -1 to 1 clip to the ends of the 8-bit range; NaN and infinities are
// silence.
TEST_F(AudioImport, FloatSamplesOutOfRangeClipAndNonFiniteOnesAreSilence) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> values = {
        1e10f, 3e7f,  -1e10f, -3e7f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
        0.5f,  -2.0f, 1.0f};
    Bytes pcm;
    for (const float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            pcm.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    Bytes wave = testing_support::makewave(pcm, 11025);
    wave[20] = 3;  // IEEE float
    wave[32] = 4;  // block align
    wave[34] = 32; // bits per sample
    testing_support::writebytes(dir / "float.wav", wave);

    const ProgramRun run = zavconv({"-q", "--no-dither", "--fade", "0", "float.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes block = diskblock(dir / "result", 1);
    // An infinity is no sound: it becomes silence, as NaN does.
    const Bytes expected = {255, 255, 0, 0, 128, 128, 128, 192, 0, 255};
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 10), expected);
}

// A recording becomes 11,025 Hz disks unless --resample asks for another rate; an 8-bit mono
// wave keeps its own.
TEST_F(AudioImport, RecordingsConvertTo11025HzUnlessAskedOtherwise) {
    sox("-n -r 96000 -c 1 -b 24 " + (dir / "studio.wav").string() + " synth 1 sine 500");
    const ProgramRun standard = zavconv({"-i", "studio.wav"}, dir.path());
    EXPECT_EQ(standard.status, 0) << standard.err;
    EXPECT_EQ(standard.out, "Wave length: 11025 bytes\nWave rate: 11025 Hz\nWave time: 00:01\n"
                            "Total size: 1 ZAV-disks\n"
                            "Converted from 96000 Hz mono 24-bit WAV to 11025 Hz 8-bit mono\n");
    const ProgramRun low = zavconv({"-R", "3999", "studio.wav"}, dir.path());
    EXPECT_EQ(low.status, 2);
    EXPECT_NE(low.err.find("--resample takes a rate from 4000 to 65535 Hz"), std::string::npos);
    const ProgramRun resampled = zavconv({"-i", "-R", "32000", "studio.wav"}, dir.path());
    EXPECT_EQ(resampled.status, 0);
    EXPECT_NE(resampled.out.find("Wave length: 32000 bytes"), std::string::npos) << resampled.out;

    sox("-r 22050 -c 1 -n -b 8 -e unsigned-integer " + (dir / "eight.wav").string() +
        " synth 1 sine 500");
    const ProgramRun eight = zavconv({"-i", "eight.wav"}, dir.path());
    EXPECT_EQ(eight.out, "Wave length: 22050 bytes\nWave rate: 22050 Hz\nWave time: 00:01\n"
                         "Total size: 1 ZAV-disks\n");
}

// How a wave opens decides whether it needs the import: an 8-bit mono wave is taken as it stands
// (without asking libsndfile), anything else is imported.
constexpr std::size_t CHANNELS_FIELD = 22;
constexpr std::size_t BITS_FIELD = 34;

struct Opening {
    const char* name;
    std::size_t offset; // a field of the format chunk, 0 for none
    std::uint8_t value;
    std::vector<std::string> args;
    bool imported;
};
void PrintTo(const Opening& o, std::ostream* out) {
    *out << o.name;
}

// The waves are made here, so unlike the imports above these need no sox.
class WaveOpening : public ::testing::TestWithParam<Opening> {
protected:
    TempDir dir;
};

TEST_P(WaveOpening, ImportsOnlyWhatIsNoEightBitMonoWave) {
    Bytes wave = testing_support::makewave(testing_support::randombytes(22050, 3), 11025);
    if (GetParam().offset != 0) {
        wave[GetParam().offset] = GetParam().value;
    }
    testing_support::writebytes(dir / "opening.wav", wave);
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"-i", "opening.wav"});
    const ProgramRun run = zavconv(args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Converted from") != std::string::npos, GetParam().imported) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    FormatChunks, WaveOpening,
    ::testing::Values(Opening{"EightBitMono", 0, 0, {}, false},
                      // Two channels, 16 bits a sample or another rate: libsndfile imports.
                      Opening{"TwoChannels", CHANNELS_FIELD, 2, {}, true},
                      Opening{"SixteenBits", BITS_FIELD, 16, {}, true},
                      Opening{"EightBitMonoToAnotherRate", 0, 0, {"-R", "22050"}, true}));

TEST_F(AudioImport, AFullDiskWhileImportingIsAWriteFailure) {
    sox("-n -r 44100 -c 2 -b 16 " + (dir / "long.wav").string() + " synth 20 sine 440");
    const ProgramRun run = testing_support::runprogram(ZAVCONV_PATH, {"-q", "long.wav"}, dir.path(),
                                                       "ulimit -f 200; ");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
}

// The level: --normalize brings a quiet recording's highest peak to full scale (an 8-bit mono
// wave then goes through the import too, at its own rate); --gain adds a fixed gain and reports
// the samples it clipped; without either nothing changes.
TEST_F(AudioImport, NormalizeAndGainSetTheLevelBeforeQuantising) {
    sox("-n -r 11025 -c 1 -b 16 " + (dir / "quiet.wav").string() + " synth 3 sine 440 vol 0.25");
    sox("-n -r 11025 -c 1 -b 16 " + (dir / "loud.wav").string() + " synth 3 sine 440");
    sox("-n -r 22050 -c 1 -b 8 -e unsigned-integer " + (dir / "eight.wav").string() +
        " synth 2 sine 300 vol 0.3");
    const auto range = [](const Bytes& block, std::size_t samples) {
        const auto [low, high] = std::minmax_element(
            block.begin(), block.begin() + static_cast<std::ptrdiff_t>(samples));
        return std::pair<int, int>(*low, *high);
    };
    const std::size_t QUIET = 33075;
    convert("quiet.wav", {"--no-dither"});
    EXPECT_EQ(range(diskblock(dir / "out-quiet.wav" / "result", 1), QUIET),
              (std::pair<int, int>(96, 160)));
    ProgramRun run =
        zavconv({"-q", "--no-dither", "--normalize", "-o", "n", "quiet.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(range(diskblock(dir / "n" / "result", 1), QUIET), (std::pair<int, int>(0, 255)));

    run = zavconv({"-q", "--gain", "12", "-o", "g", "loud.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("zavconv: warning: loud.wav: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" clipped at +12.0 dB\n"), std::string::npos) << run.err;
    run = zavconv({"-q", "--gain", "-6", "-o", "quieter", "loud.wav"}, dir.path());
    EXPECT_EQ(run.err, "");

    run = zavconv({"-i", "--normalize", "eight.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Converted from 22050 Hz mono 8-bit WAV to 22050 Hz 8-bit mono"),
              std::string::npos)
        << run.out;
    for (const char* gain : {"x", "49", "1e3", "--", "6dB"}) {
        run = zavconv({"--gain", gain, "loud.wav"}, dir.path());
        EXPECT_EQ(run.status, 2) << gain;
        EXPECT_NE(run.err.find("--gain takes decibels"), std::string::npos) << run.err;
    }
}

// Normalising where the gain comes out as exactly 1 (a wave already at full scale, silence)
// leaves every byte as it was: no dither is added to samples that stay on their grid.
TEST_F(AudioImport, NormalizingAtAGainOfOneLeavesTheBytes) {
    Bytes full = testing_support::randombytes(20000, 12);
    full[7] = 0; // -1.0, full scale
    const Bytes silence(20000, 128);
    for (const auto& [name, samples] :
         {std::pair{"full.wav", full}, std::pair{"silent.wav", silence}}) {
        testing_support::writebytes(dir / name, testing_support::makewave(samples, 11025));
        const std::string out = std::string("out-") + name;
        const ProgramRun run =
            zavconv({"-q", "--normalize", "--fade", "0", "-o", out, name}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const Bytes block = diskblock(dir / out / "result", 1);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), block.begin())) << name;
    }
}

// Noise far below an 8-bit step is not raised into full-scale noise: normalising stops at
// +48 dB, as --gain does, and says so.
TEST_F(AudioImport, NormalizingHoldsAtTheLargestGain) {
    sox("-n -r 11025 -c 1 -b 16 " + (dir / "hiss.wav").string() + " synth 1 whitenoise vol 0.0003");
    const ProgramRun run = zavconv({"-q", "--normalize", "hiss.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.rfind("zavconv: warning: hiss.wav: normalising needs +", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(" dB; held at +48.0 dB\n"), std::string::npos) << run.err;
}

// An 8-bit wave that the scan takes and libsndfile does not (an unknown format tag) is taken as
// it stands; a level asked for is said not to be changed, not dropped without a word.
TEST_F(AudioImport, ALevelThatCannotBeChangedIsSaid) {
    const Bytes samples = testing_support::randombytes(30000, 13);
    Bytes wave = testing_support::makewave(samples, 11025);
    wave[20] = 0x5A; // the format tag
    wave[21] = 0x5A;
    testing_support::writebytes(dir / "odd.wav", wave);
    for (const std::vector<std::string>& level :
         {std::vector<std::string>{"--normalize"}, std::vector<std::string>{"--gain", "12"}}) {
        std::vector<std::string> arguments = level;
        arguments.insert(arguments.end(), {"-q", "-o", level[0], "odd.wav"});
        const ProgramRun run = zavconv(arguments, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "zavconv: warning: odd.wav: the level is not changed: the import "
                           "cannot read this wave's format, so its samples are taken as they "
                           "stand\n");
        const Bytes block = diskblock(dir / level[0] / "result", 1);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), block.begin()));
    }
}

// A FLAC behind an ID3v2 tag (some taggers put one there) is libsndfile's to read, as it
// reads it; MPEG audio the decoder refuses never reaches libsndfile's own decoder, which would
// talk on the terminal.
TEST_F(AudioImport, AFlacBehindAnId3TagIsRead) {
    sox("-n -r 11025 -c 1 -b 16 " + (dir / "plain.flac").string() + " synth 1 sine 440");
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    tagged.resize(tagged.size() + 20, 0);
    const Bytes flac = testing_support::readbytes(dir / "plain.flac");
    tagged.insert(tagged.end(), flac.begin(), flac.end());
    testing_support::writebytes(dir / "tagged.flac", tagged);
    const ProgramRun run = zavconv({"-i", "tagged.flac"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Converted from 11025 Hz mono 16-bit FLAC"), std::string::npos)
        << run.out;
}

} // namespace

// --start and --end: of an 8-bit wave taken as it stands, exactly those sample bytes; of an
// import, the samples the whole import gives there; a range outside the recording or empty is a
// usage error that names its length.
// An import starts and ends at the midpoint: a tone that starts and ends near full scale fades in
// and out over 5 ms, with no step larger than the fade's own, and the last disk's padding is the
// midpoint. An 8-bit wave taken as it stands keeps every byte, unless
// --fade asks for its ends too.
TEST_F(AudioImport, ImportsStartAndEndAtTheMidpoint) {
    constexpr std::size_t RATE = 11025;
    constexpr std::size_t FADE = 55; // 5 ms
    // A 50 Hz square wave for a second: it starts high and ends low, steady over each 5 ms end.
    sox("-n -r 11025 -c 1 -b 16 " + (dir / "tone.wav").string() + " synth 1 square 50 vol 0.9");
    for (const auto& [options, click] :
         {std::pair{std::vector<std::string>{}, false}, {{"--fade", "0"}, true}}) {
        convert("tone.wav", options);
        const Bytes block = diskblock(dir / "out-tone.wav" / "result", 1);
        const auto step = [&](std::size_t first, std::size_t end) {
            int largest = 0;
            for (std::size_t i = first; i + 1 < end; ++i) {
                largest = std::max(largest, std::abs(block[i + 1] - block[i]));
            }
            return largest;
        };
        if (click) {
            EXPECT_GT(std::abs(block[0] - 128), 50) << "without fades it starts with a step";
            continue;
        }
        EXPECT_EQ(block[0], 128);
        EXPECT_EQ(block[RATE - 1], 128);
        // The fade's steepest step: 115 steps * pi / 110, and a step of dither.
        EXPECT_LE(step(0, FADE), 5);
        EXPECT_LE(step(RATE - FADE, RATE), 5);
        EXPECT_TRUE(std::all_of(block.begin() + RATE, block.end(), [](std::uint8_t sample) {
            return sample == 128;
        })) << "the padding of the last disk";
        // Past the fades, the tone as it was.
        EXPECT_GT(*std::min_element(block.begin() + FADE, block.begin() + 2 * FADE), 230);
    }

    const Bytes samples = testing_support::randombytes(2 * RATE, 5);
    testing_support::writebytes(dir / "eight.wav", testing_support::makewave(samples, RATE));
    convert("eight.wav");
    const Bytes asitstands = diskblock(dir / "out-eight.wav" / "result", 1);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), asitstands.begin()));
    convert("eight.wav", {"--fade", "5"});
    const Bytes faded = diskblock(dir / "out-eight.wav" / "result", 1);
    EXPECT_EQ(faded[0], 128);
    EXPECT_EQ(faded[samples.size() - 1], 128);
    EXPECT_TRUE(std::equal(samples.begin() + FADE, samples.end() - FADE, faded.begin() + FADE))
        << "between the fades, every byte as it was";
}

TEST_F(AudioImport, StartAndEndKeepOnlyThatPart) {
    constexpr std::size_t RATE = 11025;
    const Bytes samples = testing_support::randombytes(10 * RATE, 21);
    testing_support::writebytes(dir / "eight.wav", testing_support::makewave(samples, RATE));
    ProgramRun run =
        zavconv({"-q", "--start", "1", "--end", "0:04", "-o", "cut", "eight.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const testing_support::ReadDisk cut =
        testing_support::readdiskfolders(dir / "cut" / "result", 1);
    const Bytes expected(samples.begin() + RATE, samples.begin() + 4 * RATE);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), cut.samples.begin()));
    EXPECT_EQ(std::string(cut.header.begin() + 48, cut.header.begin() + 59), "TIME: 00:03");

    sox("-n -r 11025 -c 1 -b 16 " + (dir / "tone.wav").string() + " synth 6 sine 440 vol 0.5");
    convert("tone.wav", {"--no-dither", "--fade", "0"});
    const Bytes whole = diskblock(dir / "out-tone.wav" / "result", 1);
    run = zavconv({"-q", "--no-dither", "--fade", "0", "--start", "00:02.500", "--end", "5", "-o",
                   "part", "tone.wav"},
                  dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes part = diskblock(dir / "part" / "result", 1);
    EXPECT_TRUE(std::equal(whole.begin() + 27563, whole.begin() + 5 * RATE, part.begin()));
    EXPECT_EQ(part[5 * RATE - 27563], part.back()); // the rest is the padding of the last disk

    const std::pair<std::vector<std::string>, std::string> wrong[] = {
        {{"--start", "9", "--end", "11"},
         "the range 00:09.000 to 00:11.000 is not within eight.wav, "
         "which lasts 00:10.000"},
        {{"--start", "10"},
         "the range 00:10.000 to 00:10.000 is not within eight.wav, which lasts "
         "00:10.000"},
        // A few milliseconds too far shows in the figures.
        {{"--end", "10.004"},
         "the range 00:00.000 to 00:10.004 is not within eight.wav, which lasts 00:10.000"},
        {{"--start", "4", "--end", "3"},
         "the range 00:04.000 to 00:03.000 of eight.wav, which lasts 00:10.000, is empty"},
        {{"--start", "5", "--end", "5"},
         "the range 00:05.000 to 00:05.000 of eight.wav, which lasts 00:10.000, is empty"},
        {{"--start", "1:75"}, "--start takes a time in seconds, mm:ss or mm:ss.fff"},
        {{"--end", "-2"}, "--end takes a time"}};
    for (const auto& [options, said] : wrong) {
        std::vector<std::string> args = options;
        args.push_back("eight.wav");
        run = zavconv(args, dir.path());
        EXPECT_EQ(run.status, 2) << said;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
    run = zavconv({"--start", "7", "tone.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is not within tone.wav, which lasts 00:06.000"), std::string::npos)
        << run.err;
}

// --fit N: the highest rate at which a 10-minute recording fills 8 disks (one more hertz needs
// 9), capped by --max-rate; one that would need less than 4,000 Hz is refused with the figures;
// --dry-run prints the plan and writes nothing.
TEST_F(AudioImport, FitChoosesTheRateForTheDisksAndDryRunWritesNothing) {
    sox("-n -r 44100 -c 1 -b 16 " + (dir / "long.wav").string() + " synth 10:00 sine 440 vol 0.5");
    const auto rateof = [](const std::string& out) {
        const std::size_t at = out.find("Wave rate: ");
        return at == std::string::npos ? 0 : std::stoi(out.substr(at + 11));
    };
    ProgramRun run = zavconv({"--fit", "8", "--dry-run", "long.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const int rate = rateof(run.out);
    EXPECT_NE(run.out.find("Total size: 8 ZAV-disks\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Fitted into 8 disks at " + std::to_string(rate) + " Hz\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Floppies: 16 (two a disk); nothing written (--dry-run)\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
    run = zavconv({"-i", "-R", std::to_string(rate + 1), "long.wav"}, dir.path());
    EXPECT_NE(run.out.find("Total size: 9 ZAV-disks\n"), std::string::npos) << run.out;

    run = zavconv({"--fit", "8", "--max-rate", "8000", "--dry-run", "long.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(rateof(run.out), 8000);
    EXPECT_NE(run.out.find("Total size: 6 ZAV-disks\n"), std::string::npos) << run.out;
    run = zavconv({"--fit", "1", "long.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("long.wav does not fit into 1 disk: at 4000 Hz it needs 3"),
              std::string::npos)
        << run.err;
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--fit", "8", "-R", "8000"},
          {"--max-rate", "8000"},
          {"--fit", "0"},
          {"--fit", "8", "--max-rate", "3999"}}) {
        std::vector<std::string> args = wrong;
        args.push_back("long.wav");
        EXPECT_EQ(zavconv(args, dir.path()).status, 2) << wrong.front();
    }
}

// --trim-silence: of 2 s of silence, 5 s of tone and 3 s of silence, 5 s are left (within 10 ms
// either side), and the report says what was cut; an 8-bit wave is cut byte for byte; silence
// throughout is refused.
TEST_F(AudioImport, TrimSilenceLeavesOutQuietEnds) {
    const std::string parts = " synth 2 sine 440 vol 0 : synth 5 sine 440 vol 0.5 : synth 3 "
                              "sine 440 vol 0";
    sox("-D -n -r 44100 -c 2 -b 16 " + (dir / "song.wav").string() + parts);
    sox("-D -n -r 11025 -c 1 -b 8 -e unsigned-integer " + (dir / "eight.wav").string() + parts);
    const auto lengthof = [](const std::string& out) {
        const std::size_t at = out.find("Wave length: ");
        return at == std::string::npos ? -1.0 : std::stod(out.substr(at + 13)) / 11025;
    };
    for (const char* name : {"song.wav", "eight.wav"}) {
        const ProgramRun run = zavconv({"--trim-silence", "--dry-run", name}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(lengthof(run.out), 5, 0.0201) << run.out;
        EXPECT_NE(run.out.find("Left out 00:01.9 of silence at the start, 00:02.9 at the end\n"),
                  std::string::npos)
            << run.out;
    }
    ProgramRun run = zavconv({"-q", "--trim-silence", "-o", "cut", "eight.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // From 10 ms (110 samples) before the first sample off the midpoint.
    const Bytes whole = testing_support::readbytes(dir / "eight.wav");
    const auto loud = std::find_if(whole.begin() + 44, whole.end(),
                                   [](std::uint8_t sample) { return sample != 128; });
    const Bytes cut = diskblock(dir / "cut" / "result", 1);
    EXPECT_TRUE(std::equal(loud - 110, loud + 5 * 11025, cut.begin()));

    sox("-D -n -r 11025 -c 1 -b 16 " + (dir / "quiet.wav").string() + " synth 2 sine 440 vol 0");
    run = zavconv({"--trim-silence", "quiet.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("quiet.wav is silence below -48 dBFS: nothing is left to convert"),
              std::string::npos)
        << run.err;
    run = zavconv({"--trim-silence=-130", "quiet.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--trim-silence takes a level from -120 to 0 dBFS"), std::string::npos);
}

namespace {

// A cancel flag set while a pass over a long recording runs stops it within 100 ms, in each
// phase: the part's search (its silence), the first pass of normalising, and the import itself.
TEST(ImportCancel, EveryPhaseStopsWithin100Ms) {
    TempDir dir;
    const std::filesystem::path recording = dir / "long.flac";
    testing_support::writerecording(recording, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 600});
    const zav::audioimport::Source source = zav::audioimport::probe(recording);
    // Runs pass on a thread of its own, sets the flag once it has run a while (once progress is
    // told, or after 50 ms) and gives the milliseconds it took to stop.
    const auto stopping = [](const std::function<void(const zav::audioimport::Watch&)>& pass) {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> going{false};
        const zav::audioimport::Watch watch{[&going](int) { going = true; }, &cancelled};
        bool stopped = false;
        std::thread runner([&] {
            try {
                pass(watch);
            } catch (const zav::audioimport::Cancelled&) {
                stopped = true;
            }
        });
        const auto started = std::chrono::steady_clock::now();
        while (!going &&
               std::chrono::steady_clock::now() - started < std::chrono::milliseconds(50)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const auto asked = std::chrono::steady_clock::now();
        cancelled = true;
        runner.join();
        EXPECT_TRUE(stopped) << "the pass ended before it was stopped: make the recording longer";
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - asked)
            .count();
    };
    zav::PartRequest trim;
    trim.trimsilence = -48;
    const long long search = stopping([&](const zav::audioimport::Watch& watch) {
        zav::Message refusal{zav::Say::IncorrectWave};
        zav::choosepart(recording, trim, refusal, watch);
    });
    const auto importing = [&](bool normalize) {
        return [&recording, &source, &dir, normalize](const zav::audioimport::Watch& watch) {
            zav::audioimport::Settings settings;
            settings.rate = 11025;
            settings.level.normalize = normalize;
            settings.progress = watch.progress;
            settings.cancelled = watch.cancelled;
            zav::audioimport::importaudio(recording, source, settings, dir / "out.wav");
        };
    };
    const long long firstpass = stopping(importing(true));
    const long long import = stopping(importing(false));
    std::printf("stopped after %lld ms (search), %lld ms (first pass), %lld ms (import)\n", search,
                firstpass, import);
    EXPECT_LT(search, 100);
    EXPECT_LT(firstpass, 100);
    EXPECT_LT(import, 100);
}

} // namespace

namespace {

// A selection on the strip becomes the part zavconv's --start and --end would take: whole
// thousandths, the start to the nearest, the end rounded down and after the start; one that
// reaches the end keeps the request's end; the rest of the request stays.
TEST(SelectedPart, WholeThousandthsWithinTheRecording) {
    struct Case {
        double first;
        double end;
        bool reachesend;
        double start;
        std::optional<double> ends;
    };
    const Case cases[] = {
        {1.2344, 5.6789, false, 1.234, 5.678},
        {1.2346, 5.6781, false, 1.235, 5.678},
        {2.0, 2.0004, false, 2.0, 2.001}, // never empty
        {3.0, 9.9999, true, 3.0, 7.5},    // up to the end: the end asked before
    };
    for (const Case& each : cases) {
        zav::PartRequest request;
        request.end = 7.5;
        request.trimsilence = -40;
        request.fit = 2;
        const zav::PartRequest part =
            zav::selectedpart(request, each.first, each.end, each.reachesend);
        EXPECT_DOUBLE_EQ(*part.start, each.start) << each.first;
        EXPECT_DOUBLE_EQ(*part.end, *each.ends) << each.end;
        EXPECT_EQ(part.trimsilence, request.trimsilence);
        EXPECT_EQ(part.fit, request.fit);
    }
}

} // namespace
