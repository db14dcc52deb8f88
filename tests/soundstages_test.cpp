// The sound made for 8 bits, measured on zavconv's disks beside the plain import of the same
// recording: noise shaping lowers the ear-weighted noise and stays free of tones, the high-pass
// takes out DC, the compressor brings a quiet passage up without clipping.
#include "resultreader.h"
#include "spectrum.h"
#include "testfiles.h"
#include "zavconvrun.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using testing_support::ProgramRun;
using testing_support::TempDir;

namespace {

constexpr std::size_t SEGMENT = 1024;
constexpr double HALF_SCALE = 128;

double decibels(double ratio) {
    return 10 * std::log10(ratio);
}

// The integrated loudness of mono samples from -1 to 1 at rate, by libebur128.
double loudness(const std::vector<double>& samples, int rate) {
    ebur128_state* state = ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I);
    ebur128_add_frames_double(state, samples.data(), samples.size());
    double lufs = 0;
    ebur128_loudness_global(state, &lufs);
    ebur128_destroy(&state);
    return lufs;
}

class SoundStages : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::havesox()) {
            GTEST_SKIP() << "sox is not installed";
        }
    }
    // A recording made by sox: "synth ..." and what follows, 16-bit mono at rate.
    std::string record(const std::string& name, int rate, const std::string& synth) {
        const std::string command = "sox -R -n -r " + std::to_string(rate) + " -c 1 -b 16 " +
                                    (dir / name).string() + " " + synth + " 2>/dev/null";
        EXPECT_EQ(testing_support::run(command), 0) << command;
        return name;
    }
    // The first count samples of disk 1 that zavconv writes of recording at rate with options,
    // centred on 0; what it said in err.
    std::vector<double> convert(const std::string& recording, int rate,
                                const std::vector<std::string>& options, std::size_t count,
                                std::string* err = nullptr) {
        const std::string out = "out" + std::to_string(++runs);
        std::vector<std::string> args{"-q", "-R", std::to_string(rate), "-o", out};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(recording);
        const ProgramRun run = zavconv(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        if (err != nullptr) {
            *err = run.err;
        }
        const testing_support::Bytes block =
            testing_support::readdiskfolders(dir / out / "result", 1).samples;
        std::vector<double> samples;
        for (std::size_t i = 0; i < count && i < block.size(); ++i) {
            samples.push_back(block[i] - HALF_SCALE);
        }
        return samples;
    }

    TempDir dir;
    int runs = 0;
};

// The samples of an 8-bit wave (its data chunk), centred on 0.
std::vector<double> eightbitwave(const std::filesystem::path& file) {
    const testing_support::Bytes bytes = testing_support::readbytes(file);
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::size_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                                 static_cast<std::size_t>(bytes[at + 7]) << 24;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), "data")) {
            std::vector<double> samples;
            for (std::size_t i = at + 8; i < at + 8 + size && i < bytes.size(); ++i) {
                samples.push_back(bytes[i] - HALF_SCALE);
            }
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

struct ShapeCase {
    int rate;
    double most468; // the change of the 468-weighted noise against plain dither, at the most (dB)
    double mostA;   // the change of the A-weighted noise, at the most (dB)
    bool bysox;   // whether sox's "dither -s" is measured beside it (sox has a filter for the rate)
    bool beatsox; // whether the 468-weighted noise must stay below sox's
};

class NoiseShape : public SoundStages, public ::testing::WithParamInterface<ShapeCase> {};

// A quiet sine (4 steps of 8 bits): the noise left once the sine is fitted out falls as the ear
// hears it on the 468 weighting, and grows no more than a little on the A weighting, beside sox's
// shaped dither ("dither -s") of the same recording; its unweighted power does not fall (the
// dither stays whole); the sine keeps its level. At 4,000 and 65,535 Hz the filter stays stable.
TEST_P(NoiseShape, LowersTheWeightedNoiseAndKeepsTheSine) {
    const ShapeCase& shape = GetParam();
    const int rate = shape.rate;
    const std::string sine = record("sine.wav", rate, "synth 6 sine 1000 vol 0.03");
    const auto count = static_cast<std::size_t>(rate) * 5;
    const testing_support::SineFit plain =
        testing_support::fitsine(convert(sine, rate, {}, count), 1000, rate);
    const testing_support::SineFit shaped =
        testing_support::fitsine(convert(sine, rate, {"--noise-shape"}, count), 1000, rate);
    const auto plainspectrum = testing_support::powerspectrum(plain.residual, SEGMENT);
    const auto shapedspectrum = testing_support::powerspectrum(shaped.residual, SEGMENT);
    // What is heard: from 20 Hz to 20 kHz.
    const double top = std::min(rate / 2.0, 20000.0);
    const auto change = [&](const std::vector<double>& spectrum, double (*weight)(double)) {
        return decibels(testing_support::bandpower(spectrum, rate, 20, top, weight) /
                        testing_support::bandpower(plainspectrum, rate, 20, top, weight));
    };
    const double weighted = change(shapedspectrum, testing_support::table468);
    const double aweighted = change(shapedspectrum, testing_support::tableA);
    const double unweighted =
        decibels(testing_support::bandpower(shapedspectrum, rate, 0, rate / 2.0) /
                 testing_support::bandpower(plainspectrum, rate, 0, rate / 2.0));
    std::string sox = "";
    if (shape.bysox) {
        ASSERT_EQ(testing_support::run("sox -R " + (dir / sine).string() + " -b 8 " +
                                       (dir / "sox.wav").string() + " dither -s 2>/dev/null"),
                  0);
        std::vector<double> soxed = eightbitwave(dir / "sox.wav");
        soxed.resize(std::min(soxed.size(), count));
        const auto soxspectrum = testing_support::powerspectrum(
            testing_support::fitsine(soxed, 1000, rate).residual, SEGMENT);
        const double soxweighted = change(soxspectrum, testing_support::table468);
        char text[96];
        std::snprintf(text, sizeof text, " (sox dither -s: 468 %+.2f dB, A %+.2f dB)", soxweighted,
                      change(soxspectrum, testing_support::tableA));
        sox = text;
        if (shape.beatsox) {
            EXPECT_LT(weighted, soxweighted);
        }
    }
    std::printf("noise shaping at %d Hz: 468-weighted noise %+.2f dB, A-weighted %+.2f dB, "
                "unweighted %+.2f dB%s\n",
                rate, weighted, aweighted, unweighted, sox.c_str());
    EXPECT_LE(weighted, shape.most468);
    EXPECT_LE(aweighted, shape.mostA);
    EXPECT_GE(unweighted, -0.5);
    EXPECT_NEAR(20 * std::log10(shaped.amplitude / plain.amplitude), 0, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Rates, NoiseShape,
                         ::testing::Values(ShapeCase{4000, -1, 0.5, false, false},
                                           ShapeCase{8000, -2, 1, true, true},
                                           ShapeCase{11025, -2, 0.5, true, false},
                                           ShapeCase{22050, -1, 1, true, false},
                                           ShapeCase{44100, -5, 0.5, true, true},
                                           ShapeCase{65535, -5, 0.5, false, false}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// A slow fade to silence: no tone rises out of the shaped noise.
TEST_F(SoundStages, NoiseShapingStaysFreeOfTones) {
    constexpr int RATE = 11025;
    const std::size_t count = RATE * 8;
    const std::string fade = record("fade.wav", RATE, "synth 9 sine 440 vol 0.05 fade t 0 9 9");
    const auto spectrum =
        testing_support::powerspectrum(convert(fade, RATE, {"--noise-shape"}, count), SEGMENT);
    // Away from the fade's own 440 Hz.
    const double below = testing_support::tonalpeak(spectrum, RATE, 20, 380, 12);
    const double above = testing_support::tonalpeak(spectrum, RATE, 500, RATE / 2.0, 12);
    EXPECT_LT(std::max(below, above), 6.0);
}

// Digital silence between two tones is written as the midpoint, with plain dither and with noise
// shaping, at every rate: no hiss where the recording has none. The noise fades out and back in
// at its edges, never louder than the noise beside it; a run of zeros too short to count (30 ms)
// and a very quiet tone (-80 dBFS) keep their dither.
TEST_F(SoundStages, DigitalSilenceStaysSilent) {
    for (const int rate : {8000, 11025, 22050}) {
        const std::string r = std::to_string(rate);
        record("tone.wav", rate, "synth 1 sine 440 vol 0.3");
        record("zeros.wav", rate, "synth 2 sine 440 vol 0");
        record("brief.wav", rate, "synth 0.03 sine 440 vol 0");
        record("faint.wav", rate, "synth 2 sine 440 vol 0.0001");
        const auto joined = [&](const std::string& name, const std::string& middle) {
            ASSERT_EQ(testing_support::run("sox " + (dir / "tone.wav").string() + " " +
                                           (dir / middle).string() + " " +
                                           (dir / "tone.wav").string() + " " +
                                           (dir / name).string() + " 2>/dev/null"),
                      0);
        };
        joined("silence.wav", "zeros.wav");
        joined("pause.wav", "brief.wav");
        joined("faint-tone.wav", "faint.wav");
        const auto noisy = [](const std::vector<double>& samples, std::size_t from,
                              std::size_t to) {
            std::size_t off = 0;
            for (std::size_t i = from; i < to; ++i) {
                off += samples[i] != 0 ? 1 : 0;
            }
            return static_cast<double>(off) / static_cast<double>(to - from);
        };
        const auto loudest = [](const std::vector<double>& samples, std::size_t from,
                                std::size_t to) {
            double most = 0;
            for (std::size_t i = from; i < to; ++i) {
                most = std::max(most, std::fabs(samples[i]));
            }
            return most;
        };
        const auto second = static_cast<std::size_t>(rate);
        const std::size_t edge = second / 40; // 25 ms: the fades and a little more
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, std::vector<std::string>{"--noise-shape"}}) {
            const std::string how = options.empty() ? "plain dither" : "noise shaping";
            const auto silence = convert("silence.wav", rate, options, 4 * second);
            EXPECT_EQ(noisy(silence, second + edge, 3 * second - edge), 0) << how << " at " << r;
            // The fades: no sample louder than the noise the faint tone keeps.
            const auto faint = convert("faint-tone.wav", rate, options, 4 * second);
            const double noise = loudest(faint, second + edge, 3 * second - edge);
            EXPECT_LE(loudest(silence, second, second + edge), noise) << how << " at " << r;
            EXPECT_LE(loudest(silence, 3 * second - edge, 3 * second), noise) << how << " at " << r;
            const double faintnoise = noisy(faint, second + edge, 3 * second - edge);
            std::printf("%s at %d Hz: digital silence %.3f of its samples off the midpoint, a "
                        "-80 dBFS tone %.3f\n",
                        how.c_str(), rate, noisy(silence, second + edge, 3 * second - edge),
                        faintnoise);
            EXPECT_GT(faintnoise, 0.2) << how << " at " << r;
            const auto pause = convert("pause.wav", rate, options, 3 * second);
            const std::size_t brief = second * 3 / 100;
            EXPECT_GT(noisy(pause, second + brief / 4, second + brief * 3 / 4), 0.2)
                << how << " at " << r;
        }
    }
}

// A wave with a DC offset averages the midpoint once its first half second has passed.
TEST_F(SoundStages, TheHighPassTakesOutDc) {
    constexpr int RATE = 11025;
    const std::string offset = record("offset.wav", RATE, "synth 4 sine 440 vol 0.3 dcshift 0.2");
    const auto average = [](const std::vector<double>& samples) {
        double sum = 0;
        for (std::size_t i = RATE / 2; i < samples.size(); ++i) {
            sum += samples[i];
        }
        return sum / static_cast<double>(samples.size() - RATE / 2);
    };
    EXPECT_NEAR(average(convert(offset, RATE, {}, RATE * 3)), 0.2 * HALF_SCALE, 1.0);
    const double highpassed = average(convert(offset, RATE, {"--highpass"}, RATE * 3));
    EXPECT_NEAR(highpassed, 0, 0.5);
    std::printf("high-pass: a DC offset of +25.6 steps averages %+.3f steps from 128\n",
                highpassed);
    EXPECT_NEAR(average(convert(offset, RATE, {"--highpass=80"}, RATE * 3)), 0, 0.5);
    for (const char* wrong : {"--highpass=0", "--highpass=1001", "--highpass=x"}) {
        const ProgramRun run = zavconv({wrong, offset}, dir.path());
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_NE(run.err.find("--highpass takes a corner from 1 to 1000 Hz"), std::string::npos)
            << run.err;
    }
}

// The high-pass at its usual corner, on tones of 10 and 60 Hz at each rate, beside sox's
// "highpass 30" on the same tones: the bass at 60 Hz stays (at most 0.5 dB lost), the rumble at
// 10 Hz goes (at least 18 dB taken off).
TEST_F(SoundStages, TheHighPassLeavesTheBassAndTakesTheRumble) {
    for (const int rate : {8000, 11025, 22050}) {
        for (const int hz : {10, 60}) {
            const std::string tone = "tone" + std::to_string(hz) + ".wav";
            record(tone, 44100, "synth 6 sine " + std::to_string(hz) + " vol 0.5");
            const std::string soxed = "sox" + std::to_string(hz) + ".wav";
            ASSERT_EQ(testing_support::run("sox " + (dir / tone).string() + " " +
                                           (dir / soxed).string() + " highpass 30 2>/dev/null"),
                      0);
            // The sine's amplitude after the filter has settled, from the second second on.
            const auto amplitude = [&](const std::string& recording,
                                       const std::vector<std::string>& options) {
                std::vector<double> samples =
                    convert(recording, rate, options, static_cast<std::size_t>(rate) * 5);
                samples.erase(samples.begin(), samples.begin() + rate);
                return testing_support::fitsine(samples, hz, rate).amplitude;
            };
            const double plain = amplitude(tone, {});
            const double ours = 20 * std::log10(amplitude(tone, {"--highpass"}) / plain);
            const double sox = 20 * std::log10(amplitude(soxed, {}) / plain);
            std::printf("high-pass 30 Hz at %d Hz: %d Hz %+.2f dB (sox highpass 30: %+.2f dB)\n",
                        rate, hz, ours, sox);
            if (hz == 60) {
                EXPECT_GE(ours, -0.5) << rate;
            } else {
                EXPECT_LE(ours, -18) << rate;
            }
        }
    }
}

// What the high-pass pushes past full scale (a square wave near it overshoots) is clipped and
// said, as a gain's clips are.
TEST_F(SoundStages, TheHighPasssOvershootIsCounted) {
    constexpr int RATE = 11025;
    record("square.wav", RATE, "synth 2 square 50 vol 0.95");
    std::string said;
    convert("square.wav", RATE, {}, RATE, &said);
    EXPECT_EQ(said.find("clipped"), std::string::npos) << said;
    convert("square.wav", RATE, {"--highpass"}, RATE, &said);
    EXPECT_NE(said.find("square.wav: "), std::string::npos) << said;
    EXPECT_NE(said.find(" clipped at +0.0 dB"), std::string::npos) << said;
}

// Normalising brings the peak of what is written to full scale, at the target rate: a tone
// above the new rate's half, which the rate change takes away, does not hold the gain back; nor
// does a peak the rate change raises push past full scale.
TEST_F(SoundStages, NormalisingReachesFullScaleAfterTheRateChange) {
    record("above.wav", 44100, "synth 3 sine 440 sine mix 8000 vol 0.6");
    record("square.wav", 44100, "synth 3 square 300 vol 0.5");
    for (const int rate : {8000, 11025, 22050}) {
        for (const char* recording : {"above.wav", "square.wav"}) {
            std::string said;
            const auto samples = convert(recording, rate, {"--normalize"}, rate * 2, &said);
            const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
            const double peak = std::max(-*low, *high);
            std::printf("normalised %s at %d Hz: peak %.0f of 128 steps\n", recording, rate, peak);
            EXPECT_GE(peak, 127) << recording << " at " << rate;
            EXPECT_EQ(said.find("clipped"), std::string::npos) << said;
        }
    }
}

// A passage 24 dB below the rest comes out at most 12 dB below it; nothing clips, even pushed
// 12 dB past full scale, and the report says how often the limiter acted.
TEST_F(SoundStages, TheCompressorBringsAQuietPassageUpAndNothingClips) {
    constexpr int RATE = 11025;
    record("loud.wav", RATE, "synth 3 sine 440 vol 0.5");
    record("quiet.wav", RATE, "synth 3 sine 440 vol 0.031623");
    ASSERT_EQ(testing_support::run("sox " + (dir / "loud.wav").string() + " " +
                                   (dir / "quiet.wav").string() + " " +
                                   (dir / "passages.wav").string() + " 2>/dev/null"),
              0);
    const auto level = [](const std::vector<double>& samples, std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + RATE; ++i) {
            sum += samples[i] * samples[i];
        }
        return 10 * std::log10(sum / RATE);
    };
    const std::size_t count = RATE * 6;
    const auto plain = convert("passages.wav", RATE, {}, count);
    EXPECT_NEAR(level(plain, RATE) - level(plain, 4 * RATE), 24, 0.5);
    std::string said;
    const auto compressed = convert("passages.wav", RATE, {"--compress"}, count, &said);
    const double apart = level(compressed, RATE) - level(compressed, 4 * RATE);
    std::printf("compressed: the quiet passage %.1f dB below the loud one (24 dB before)\n", apart);
    EXPECT_LE(apart, 12);
    EXPECT_EQ(said.find("clipped"), std::string::npos) << said;

    const auto pushed = convert("passages.wav", RATE, {"--gain", "12", "--compress"}, count, &said);
    const auto [low, high] = std::minmax_element(pushed.begin(), pushed.end());
    EXPECT_GT(*low, -HALF_SCALE);
    EXPECT_LT(*high, HALF_SCALE - 1);
    EXPECT_EQ(said.find("clipped"), std::string::npos) << said;
    EXPECT_NE(said.find("passages.wav: the limiter lowered "), std::string::npos) << said;
    EXPECT_NE(said.find(" %), at most "), std::string::npos) << said;
}

// Recordings at -30 and -14 LUFS, and chords that swell, throb and pause, come out within 0.5 LU of
// the target, measured on the 8-bit disks, with the compressor as without it (the README's line for
// loud playback); the line says what was measured and done.
TEST_F(SoundStages, ALoudnessTargetIsReachedFromEitherSide) {
    constexpr int RATE = 11025;
    const std::size_t count = RATE * 10;
    struct Source {
        const char* name;
        std::string synth; // at 0 dB: its loudness is measured and the volume set from it
        double lufs;
    };
    for (const Source& source :
         {Source{"noise.wav", "synth 10 pinknoise", -30},
          Source{"sine.wav", "synth 10 sine 440", -14},
          Source{"chords.wav",
                 "synth 2 sine 220 sine 277 sine 330 remix - fade q 0.2 2 0.8 tremolo 2 60 pad "
                 "0 0.5 repeat 3",
                 -24},
          // Sharp attacks brought far up: the limiter has much to do.
          Source{"plucks.wav", "synth 10 pluck 220 pluck 277 pluck 330 remix -", -46}}) {
        record("probe.wav", 44100, source.synth + " vol 0.1");
        std::vector<double> probe;
        for (const double sample : convert("probe.wav", RATE, {"--no-dither"}, count)) {
            probe.push_back(sample / HALF_SCALE);
        }
        const double volume = 0.1 * std::pow(10.0, (source.lufs - loudness(probe, RATE)) / 20);
        record(source.name, 44100, source.synth + " vol " + std::to_string(volume));
        for (const int rate : {8000, 11025, 22050}) {
            for (const std::vector<std::string>& chain :
                 {std::vector<std::string>{},
                  std::vector<std::string>{"--highpass", "--compress", "--noise-shape"}}) {
                std::vector<std::string> options{"--loudness", "-16"};
                options.insert(options.end(), chain.begin(), chain.end());
                std::vector<double> out;
                for (const double sample :
                     convert(source.name, rate, options, static_cast<std::size_t>(rate) * 10)) {
                    out.push_back(sample / HALF_SCALE);
                }
                const double reached = loudness(out, rate);
                const char* how = chain.empty() ? "" : ", compressed";
                std::printf("%s at %.1f LUFS%s, at %d Hz: %.2f LUFS on the disk for a target of "
                            "-16\n",
                            source.name, source.lufs, how, rate, reached);
                EXPECT_NEAR(reached, -16, 0.5) << source.name << how << " at " << rate;
            }
        }
        const ProgramRun run =
            zavconv({"-o", "said", "--loudness", "-16", source.name}, dir.path());
        EXPECT_NE(run.out.find("Loudness "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(" LUFS, brought to -16.0 LUFS with "), std::string::npos) << run.out;
        std::filesystem::remove_all(dir / "said");
    }
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--loudness", "5"},
                                                  {"--loudness", "x"},
                                                  {"--loudness", "-16", "--normalize"},
                                                  {"--loudness", "-16", "--gain", "3"}}) {
        std::vector<std::string> args = wrong;
        args.push_back("sine.wav");
        EXPECT_EQ(zavconv(args, dir.path()).status, 2) << wrong.back();
    }
}

} // namespace
