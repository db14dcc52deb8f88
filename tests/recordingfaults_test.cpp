// zavconv on recordings that are damaged, absurd or interrupted, and on a machine whose temporary
// folder is missing: refusals that name the file and the reason, never a wave cut short or a
// temporary file left behind.
#include "programrun.h"
#include "recordings.h"
#include "resultreader.h"
#include "testfiles.h"
#include "zavconvrun.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using testing_support::Bytes;
using testing_support::ProgramRun;
using testing_support::TempDir;

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A mono float wave of the given samples at rate.
void writefloatwave(const std::filesystem::path& file, const std::vector<float>& samples,
                    int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    sf_write_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sound);
}

class RecordingFaults : public ::testing::Test {
protected:
    // zavconv's disks of recording with options, read back: the wave's length as the report
    // gives it and the samples of disk 1 up to it.
    struct Converted {
        ProgramRun run;
        std::size_t length = 0;
        Bytes samples;
    };
    Converted convert(const std::string& recording, std::vector<std::string> options) {
        const std::string out = "out" + std::to_string(++runs);
        options.insert(options.end(), {"-o", out, recording});
        Converted converted{zavconv(options, dir.path()), 0, {}};
        const std::string& said = converted.run.out;
        const std::size_t at = said.find("Wave length: ");
        if (converted.run.status != 0 || at == std::string::npos) {
            return converted;
        }
        converted.length = std::stoul(said.substr(at + 13));
        const Bytes disk = testing_support::readdiskfolders(dir / out / "result", 1).samples;
        converted.samples.assign(disk.begin(), disk.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                  converted.length, disk.size())));
        return converted;
    }

    TempDir dir;
    int runs = 0;
};

// The RMS level in dB of count 8-bit samples from first on.
double level(const Bytes& samples, std::size_t first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const double centred = samples[i] - 128.0;
        sum += centred * centred;
    }
    return 10 * std::log10(sum / static_cast<double>(count) + 1e-9);
}

// A damaged MP3 decodes only in part: refused with what was lost, nothing written, and none of
// the decoder's own notes on the terminal. A truncated one with a Xing header falls short of the
// length it announces.
TEST_F(RecordingFaults, ADamagedOrTruncatedMp3IsRefused) {
    if (!testing_support::havelame()) {
        GTEST_SKIP() << "lame is not installed";
    }
    testing_support::writemp3(dir / "damaged.mp3", 40, "-b 128");
    testing_support::damage(dir / "damaged.mp3", 4000);
    testing_support::writemp3(dir / "cut.mp3", 40, "-V 4");
    const Bytes whole = testing_support::readbytes(dir / "cut.mp3");
    testing_support::writebytes(dir / "cut.mp3",
                                Bytes(whole.begin(), whole.begin() + whole.size() / 2));

    const ProgramRun damaged = zavconv({"-q", "damaged.mp3"}, dir.path());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err.rfind("zavconv: damaged.mp3: the recording is damaged: unreadable data "
                                "after 00:",
                                0),
              0u)
        << damaged.err;
    EXPECT_TRUE(has(damaged.err, " of 00:40\n")) << damaged.err;
    EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;

    const ProgramRun cut = zavconv({"-q", "cut.mp3"}, dir.path());
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err,
              "zavconv: cut.mp3: the recording is damaged: it ends after 00:19 of 00:40\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
}

// libsndfile quietly shortens the length of a WAV, AIFF, W64 or RF64 file cut short; the length
// its own header announces is what counts. A whole one converts, as does a wave written to a pipe
// (whose header cannot know its length).
TEST_F(RecordingFaults, AWaveOrAiffCutShortIsRefused) {
    const std::pair<const char*, int> formats[] = {
        {"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"cut.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24},
        {"cut.rf64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT},
        {"cutx.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16}};
    for (const auto& [name, format] : formats) {
        SCOPED_TRACE(name);
        testing_support::writerecording(dir / name, {format, 44100, 2, 60.0});
        const ProgramRun whole = zavconv({"-q", "-i", name}, dir.path());
        EXPECT_EQ(whole.status, 0) << whole.err;
        const Bytes bytes = testing_support::readbytes(dir / name);
        testing_support::writebytes(dir / name,
                                    Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
        const ProgramRun cut = zavconv({"-q", name}, dir.path());
        EXPECT_EQ(cut.status, 1);
        EXPECT_EQ(cut.err, std::string("zavconv: ") + name +
                               ": the recording is damaged: it ends after 00:29 of 01:00\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "result"));
    }
    // sox's mark for a length it could not write: the wave is taken as long as it is.
    testing_support::writerecording(dir / "piped.wav",
                                    {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 2.0});
    Bytes piped = testing_support::readbytes(dir / "piped.wav");
    const std::size_t sizefield = 40; // in a plain 44-byte header
    ASSERT_EQ(std::memcmp(&piped[sizefield - 4], "data", 4), 0);
    for (std::size_t i = 0; i < 4; ++i) {
        piped[sizefield + i] = static_cast<std::uint8_t>(0x7FFFF000u >> (8 * i));
    }
    testing_support::writebytes(dir / "piped.wav", piped);
    const ProgramRun run = zavconv({"-i", "piped.wav"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has(run.out, "Wave time: 00:02")) << run.out;
}

// Without a Xing header an MP3's length is only an estimate, far off for VBR: the whole stream
// is converted all the same.
TEST_F(RecordingFaults, AVbrMp3WithoutAXingHeaderConvertsWhole) {
    if (!testing_support::havelame()) {
        GTEST_SKIP() << "lame is not installed";
    }
    testing_support::writemp3(dir / "vbr.mp3", 40, "-t -V 4");
    const ProgramRun run = zavconv({"-i", "vbr.mp3"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has(run.out, "Wave time: 00:40\n")) << run.out;
    EXPECT_TRUE(has(run.out, "Converted from 44100 Hz stereo MP3 to 11025 Hz 8-bit mono\n"));
    EXPECT_EQ(run.err, "");
}

// AddressSanitizer's shadow memory and quarantine grow every allocation, libsoxr's tables too.
#ifdef __SANITIZE_ADDRESS__
constexpr long SPREAD_KB = 12000;
#else
constexpr long SPREAD_KB = 8000;
#endif

// The resampler's memory does not follow the ratio of the rates. (libsoxr's own filter tables
// for a rise from 1 Hz to 65,535 Hz take about 5 MB, once; they were 454 MB to 2.66 GB of buffers
// before.)
TEST_F(RecordingFaults, MemoryStaysFlatWhateverTheRates) {
    std::vector<long> peaks;
    for (const int rate : {1, 8000, 4000000}) {
        const std::string name = "rate" + std::to_string(rate) + ".wav";
        // Enough samples that the lowest target rate gets some.
        writefloatwave(dir / name, std::vector<float>(std::max(100, rate / 1000), 0.25f), rate);
        for (const char* target : {"11025", "65535"}) {
            const long peak = testing_support::peakmemorykb(
                ZAVCONV_PATH, {"-q", "-R", target, "-o", "out", name}, dir.path());
            ASSERT_GT(peak, 0) << name << " to " << target;
            peaks.push_back(peak);
        }
    }
    const auto [least, most] = std::minmax_element(peaks.begin(), peaks.end());
    EXPECT_LT(*most - *least, SPREAD_KB)
        << "peak resident memory from " << *least << " to " << *most << " KB";
}

// One sample that is not a number is one sample of silence, not a stretch of it.
TEST_F(RecordingFaults, NonFiniteSamplesAreSilenceBeforeResampling) {
    std::vector<float> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(i)));
    }
    std::vector<float> broken = tone;
    std::vector<float> silent = tone;
    broken[20000] = std::numeric_limits<float>::quiet_NaN();
    broken[30000] = std::numeric_limits<float>::infinity();
    silent[20000] = silent[30000] = 0;
    writefloatwave(dir / "broken.wav", broken, 44100);
    writefloatwave(dir / "silent.wav", silent, 44100);
    for (const char* name : {"broken.wav", "silent.wav"}) {
        const ProgramRun run =
            zavconv({"-q", "--no-dither", "-o", std::string("out-") + name, name}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(testing_support::readdiskfolders(dir / "out-broken.wav" / "result", 1).samples,
              testing_support::readdiskfolders(dir / "out-silent.wav" / "result", 1).samples);
}

// The temporary folder matters only to an import, and a missing one is one line, not a crash.
TEST_F(RecordingFaults, AMissingTemporaryFolderStopsOnlyAnImport) {
    testing_support::writebytes(
        dir / "ok8.wav", testing_support::makewave(testing_support::randombytes(5000, 2), 11025));
    testing_support::writerecording(dir / "tone.flac",
                                    {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 2, 1.0});
    const std::string tmpdir = "TMPDIR=" + (dir / "absent").string() + " ";
    const ProgramRun plain =
        testing_support::runprogram(ZAVCONV_PATH, {"-q", "-d", "1", "ok8.wav"}, dir.path(), tmpdir);
    EXPECT_EQ(plain.status, 0) << plain.err;
    const ProgramRun imported =
        testing_support::runprogram(ZAVCONV_PATH, {"-q", "tone.flac"}, dir.path(), tmpdir);
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err, "zavconv: Cannot create a temporary file in " +
                                (dir / "absent").string() + ": No such file or directory\n");
}

// Ctrl-C or SIGTERM during an import leaves no temporary wave behind.
TEST_F(RecordingFaults, AnInterruptedImportRemovesItsTemporaryWave) {
    std::filesystem::create_directory(dir / "tmp");
    // A minute takes long enough to import that it is stopped mid-way: as soon as its temporary
    // folder appears, then terminated.
    testing_support::writerecording(dir / "long.wav",
                                    {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 60.0});
    const std::string script =
        "cd " + testing_support::quoted(dir.path()) + " || exit 1; shopt -s nullglob; TMPDIR=tmp " +
        testing_support::quoted(ZAVCONV_PATH) +
        " -q -R 65535 long.wav & pid=$!; "
        "while made=(tmp/*); [ ${#made[@]} -eq 0 ] && kill -0 $pid 2>/dev/null; do :; done; "
        "kill -STOP $pid; kill -TERM $pid; kill -CONT $pid; wait $pid; echo $? > status";
    ASSERT_EQ(testing_support::run("bash -c " + testing_support::quoted(script)), 0);
    const Bytes status = testing_support::readbytes(dir / "status");
    EXPECT_EQ(std::string(status.begin(), status.end()), "143\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
}

// What a user gets wrong, said plainly: a disk past the end with --info as without it, and a
// wave whose format chunk gives a rate of 0.
TEST_F(RecordingFaults, PlainWordsForADiskPastTheEndAndARateOfZero) {
    testing_support::writebytes(dir / "two.wav",
                                testing_support::makewave(Bytes(819201, 9), 11025));
    for (const bool info : {false, true}) {
        std::vector<std::string> args{"-q", "-d", "5", "two.wav"};
        if (info) {
            args.insert(args.begin(), "-i");
        }
        const ProgramRun run = zavconv(args, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "zavconv: --disk 5 is past the end: two.wav fills 2 disks\n");
    }
    Bytes wave = testing_support::makewave(Bytes(100, 9), 11025);
    wave[34] = 16; // 16-bit, so that it is not taken as it stands
    wave[24] = wave[25] = 0;
    testing_support::writebytes(dir / "norate.wav", wave);
    const ProgramRun run = zavconv({"norate.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zavconv: norate.wav: the sample rate is 0\n");
}

// One sample far past full scale (3e38: a gain makes it infinite) costs a click where it lies and
// nothing after it: the compressor's detector and every other stage stay finite, so the rest of
// the recording comes out as it would without the sample, and a clip is counted as any other.
TEST_F(RecordingFaults, OneHugeSampleCostsAClickNotTheRest) {
    constexpr int RATE = 22050;
    constexpr int OUT_RATE = 11025;
    std::vector<float> sine(static_cast<std::size_t>(RATE) * 8);
    for (std::size_t i = 0; i < sine.size(); ++i) {
        sine[i] = static_cast<float>(0.3 * std::sin(0.06 * static_cast<double>(i)));
    }
    writefloatwave(dir / "clean.wav", sine, RATE);
    for (const float huge : {3e38f, 1e30f, -3e38f}) {
        std::vector<float> spiked = sine;
        spiked[RATE] = huge;
        writefloatwave(dir / "spiked.wav", spiked, RATE);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--gain", "6", "--compress"},
              {"--compress"},
              {"--highpass", "--loudness", "-16"},
              {"--gain", "6"}}) {
            std::vector<std::string> quiet = options;
            quiet.push_back("--no-dither");
            const Converted clean = convert("clean.wav", quiet);
            const Converted spikedrun = convert("spiked.wav", quiet);
            const std::string what = std::to_string(huge) + " with " + options[0] + " " +
                                     (options.size() > 1 ? options[1] : "");
            ASSERT_EQ(spikedrun.run.status, 0) << what << spikedrun.run.err;
            ASSERT_EQ(spikedrun.length, clean.length) << what;
            // Every tenth of a second from a quarter of a second after the sample on plays at the
            // level it would have had.
            constexpr std::size_t TENTH = OUT_RATE / 10;
            for (std::size_t at = OUT_RATE + OUT_RATE / 4; at + TENTH <= clean.length;
                 at += TENTH) {
                ASSERT_NEAR(level(spikedrun.samples, at, TENTH), level(clean.samples, at, TENTH),
                            1.0)
                    << what << " at sample " << at;
            }
            if (options.size() == 2 && options[0] == "--gain") {
                EXPECT_TRUE(has(spikedrun.run.err, "clipped at +6.0 dB")) << spikedrun.run.err;
            }
        }
    }
}

// However short a recording, the limiter (of --compress and --loudness) gives back every sample
// it took in: ten samples, thirty, and a part a few milliseconds long at the highest rate.
TEST_F(RecordingFaults, ARecordingShorterThanTheLimitersLookAheadKeepsEverySample) {
    for (const std::size_t count : {1u, 10u, 30u, 300u}) {
        std::vector<float> tone(count);
        for (std::size_t i = 0; i < count; ++i) {
            tone[i] = static_cast<float>(0.5 * std::sin(0.3 * static_cast<double>(i)));
        }
        writefloatwave(dir / "short.wav", tone, 11025);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--compress"}, {"--loudness", "-16"}}) {
            const Converted converted = convert("short.wav", options);
            ASSERT_EQ(converted.run.status, 0) << count << converted.run.err;
            EXPECT_EQ(converted.length, count) << options[0] << " of " << count << " samples";
        }
    }
    testing_support::writerecording(dir / "tone.wav",
                                    {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 65535, 1, 1.0});
    const Converted part =
        convert("tone.wav", {"-R", "65535", "--compress", "--start", "0.5", "--end", "0.504"});
    ASSERT_EQ(part.run.status, 0) << part.run.err;
    EXPECT_EQ(part.length, 262u); // 4 ms at 65,535 Hz
}

// An 8-bit wave below the smallest rate a conversion picks keeps its own rate whatever sound
// option converts it, and --fit keeps a rate at which the wave already fits instead of
// refusing it with a contradiction.
TEST_F(RecordingFaults, AnEightBitWaveBelow4000HzKeepsItsRate) {
    testing_support::writebytes(
        dir / "slow.wav", testing_support::makewave(testing_support::randombytes(9000, 5), 3000));
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--normalize"},
                                                    {"--highpass"},
                                                    {"--compress"},
                                                    {"--noise-shape"},
                                                    {"--gain", "3"},
                                                    {"--fit", "1"},
                                                    {}}) {
        const Converted converted = convert("slow.wav", options);
        const std::string what = options.empty() ? "no option" : options[0];
        ASSERT_EQ(converted.run.status, 0) << what << converted.run.err;
        EXPECT_TRUE(has(converted.run.out, "Wave rate: 3000 Hz")) << what << converted.run.out;
        EXPECT_EQ(converted.length, 9000u) << what;
    }
    const Converted fitted = convert("slow.wav", {"--fit", "1"});
    EXPECT_TRUE(has(fitted.run.out, "Fitted into 1 disk at 3000 Hz")) << fitted.run.out;
    // One that does not fit at its own rate is refused with the figures of that rate.
    testing_support::writebytes(dir / "long.wav",
                                testing_support::makewave(Bytes(900000, 128), 3000));
    const ProgramRun refused = zavconv({"--fit", "1", "long.wav"}, dir.path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(has(refused.err, "long.wav does not fit into 1 disk: at 3000 Hz it needs 2"))
        << refused.err;
}

// Damaged files that libsndfile opens without a word: a length only claimed is never shown as a
// time, a wave that ends inside the header of its samples is damaged (not empty), and a run that
// writes no disk is not a success.
TEST_F(RecordingFaults, DamagedOrEmptyRecordingsAreNoSuccess) {
    const std::filesystem::path regressions = FUZZ_REGRESSIONS "/audioimport";
    std::filesystem::copy_file(regressions / "vorbis-absurd-length", dir / "absurd.ogg");
    std::filesystem::copy_file(regressions / "wave-float-data-size-cut-1", dir / "six.wav");
    // A plain 16-bit wave whose data chunk has two of its four size bytes.
    const std::string cut("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x22\x56\0\0"
                          "\x02\0\x10\0data\0\x10",
                          42);
    testing_support::writebytes(dir / "cut.wav", Bytes(cut.begin(), cut.end()));
    testing_support::writebytes(dir / "empty.wav", testing_support::makewave({}, 11025));
    struct Case {
        const char* file;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"absurd.ogg", 1,
         "zavconv: absurd.ogg: the recording is damaged: it ends after 00:00, short of a length "
         "no file of its size can hold\n"},
        {"six.wav", 1,
         "zavconv: six.wav: the recording is damaged: it ends inside the header of its samples\n"},
        {"cut.wav", 1,
         "zavconv: cut.wav: the recording is damaged: it ends inside the header of its samples\n"},
        {"empty.wav", 2, "zavconv: empty.wav: the wave holds no samples: no disk written\n"},
    };
    for (const Case& each : cases) {
        const ProgramRun run = zavconv({"-q", "-o", "out", each.file}, dir.path());
        EXPECT_EQ(run.status, each.status) << each.file;
        EXPECT_EQ(run.err, each.said);
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "result")) << each.file;
    }
}

} // namespace
