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
    TempDir dir;
};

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
        writefloatwave(dir / name, std::vector<float>(100, 0.25f), rate);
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

} // namespace
