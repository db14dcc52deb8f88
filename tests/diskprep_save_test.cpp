// Loading a real wave and saving disks of it as transfer files.
#include "binaryfile.h"
#include "diskprep.h"
#include "recordingwindow.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::Bytes;
using testing_support::RecordingWindow;
using testing_support::TempDir;

namespace {

// At one byte a sample this is more than one disk of 819200 and less than two, so the tests get a
// full disk and one with 180800 samples.
constexpr std::size_t WAVE_SAMPLES = 1000000;
constexpr std::size_t SOX_DATA_OFFSET = 44;

// Members are built in the order they are declared: wave needs dir, and prep needs both window and
// dir, so they must stay in this order. The tests read prep's reports back from window.
class SaveDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::havesox()) {
            GTEST_SKIP() << "sox is not installed";
        }
        testing_support::soxwave(wave, WAVE_SAMPLES, 11025);
        const Bytes file = testing_support::readbytes(wave);
        samples.assign(file.begin() + SOX_DATA_OFFSET, file.end());
        // Proves that the file is the 44 header bytes and then one byte per sample with nothing
        // behind them. The offsets and samples.back() used in the tests rest on this.
        ASSERT_EQ(samples.size(), WAVE_SAMPLES);
    }

    Bytes transfer() const { return testing_support::readbytes(prep.transferpath()); }

    TempDir dir;
    std::filesystem::path wave = dir / "noise.wav";
    Bytes samples;
    RecordingWindow window;
    korvel::DiskPrep prep{window, dir.path()};
};

TEST_F(SaveDisk, LoadReportsTheScanOfARealWave) {
    prep.loadwave(wave);
    // 1000000 / 11025 is 90.7 seconds, shown as 01:30 with the fraction dropped.
    EXPECT_EQ(window.messages,
              (std::vector<std::string>{"Wave length: 1000000 bytes", "Wave rate: 11025 Hz",
                                        "Wave time: 01:30", "Total size: 2 ZAV-disks"}));
    // A track holds 10240 bytes, so a full disk has 80. The 180800 bytes left need 17.66 tracks,
    // rounded up to 18, and the entries after the last disk hold 255.
    EXPECT_EQ(prep.trackplan[0], 80);
    EXPECT_EQ(prep.trackplan[1], 18);
    EXPECT_EQ(prep.trackplan[2], 255);
    // Disks are numbered from 1 here, while trackplan counts from 0: disk 2 shows trackplan[1].
    EXPECT_EQ(prep.diskinfotext(2), "Disk 2 of 2\r\nTracks: 18");
}

TEST_F(SaveDisk, FirstDiskHoldsTheFirst819200Samples) {
    prep.loadwave(wave);
    ASSERT_TRUE(prep.savetransfer(1));
    const Bytes file = transfer();
    // A transfer file is a 128-byte header and a whole disk of 819200 bytes, even when the wave
    // fills only part of it.
    ASSERT_EQ(file.size(), 819328u);
    EXPECT_EQ(file[15], 0);
    EXPECT_TRUE(std::equal(file.begin() + 128, file.end(), samples.begin()));
}

TEST_F(SaveDisk, LastDiskIsPaddedWithItsLastSample) {
    prep.loadwave(wave);
    ASSERT_TRUE(prep.savetransfer(2));
    const Bytes file = transfer();
    ASSERT_EQ(file.size(), 819328u);
    EXPECT_EQ(file[15], 1);
    const auto block = file.begin() + 128;
    // The second disk starts at sample 819200, which leaves 1000000 - 819200 = 180800 real
    // samples. The other 638400 bytes repeat the last one.
    EXPECT_TRUE(std::equal(block, block + 180800, samples.begin() + 819200));
    EXPECT_TRUE(std::all_of(block + 180800, file.end(),
                            [&](std::uint8_t b) { return b == samples.back(); }));
}

TEST_F(SaveDisk, HeaderCarriesTheTextsRateAndPlan) {
    prep.loadwave(wave);
    // Set after the load, so that nothing the load writes to the fields can replace these texts.
    // The header is made from what the window holds at the time of saving.
    window.edit2 = "Caf\xC3\xA9 music";
    window.edit3 = "TIME: 01:30";
    window.edit4 = "99999";
    ASSERT_TRUE(prep.savetransfer(2));
    const Bytes file = transfer();
    const Bytes expected_start = {'Z', 'A', 'V', ' ', 'f', 'o', 'r', 'm',
                                  'a', 't', ' ', 'v', '1', '.', '0', 1};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), expected_start);
    // The two UTF-8 bytes of the accented letter become the single byte E9, so the name counts 10
    // characters and takes 22 spaces to fill its 32 bytes.
    EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 48),
              "Caf\xE9 music" + std::string(22, ' '));
    EXPECT_EQ(std::string(file.begin() + 48, file.begin() + 59), "TIME: 01:30");
    // 99999 is 0x1869F. Only the low 16 bits, 0x869F, fit the two bytes, and the low byte comes
    // first.
    EXPECT_EQ(file[59], 0x9F);
    EXPECT_EQ(file[60], 0x86);
    EXPECT_EQ(file[61], 80);
    EXPECT_EQ(file[62], 18);
    // The plan takes bytes 61 to 81, 21 entries in all: two are used by this wave and the other 19
    // are marked unused. The rest of the header is zero.
    EXPECT_TRUE(std::all_of(file.begin() + 63, file.begin() + 82, [](auto b) { return b == 255; }));
    EXPECT_TRUE(std::all_of(file.begin() + 82, file.begin() + 128, [](auto b) { return b == 0; }));
}

TEST_F(SaveDisk, SavesFromTheScannedWaveWhateverTheSourceFieldSays) {
    prep.loadwave(wave);
    // The other wave is a valid one with different samples, so a save that went by the field would
    // succeed and be caught only by the comparison.
    window.edit1 = (dir / "other.wav").string();
    testing_support::writebytes(dir / "other.wav", testing_support::makewave(Bytes(2000, 7), 8000));
    ASSERT_TRUE(prep.savetransfer(1));
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + 819200, transfer().begin() + 128));
}

TEST_F(SaveDisk, AShortenedWaveGivesErrorReadingFileAndKeepsTheOldTransfer) {
    prep.loadwave(wave);
    ASSERT_TRUE(prep.savetransfer(1));
    const Bytes before = transfer();
    // The cut falls exactly at the end of the first disk's samples, so the second disk has nothing
    // left to read.
    std::filesystem::resize_file(wave, SOX_DATA_OFFSET + 819200);
    window.messages.clear();

    EXPECT_FALSE(prep.savetransfer(2));
    EXPECT_EQ(window.messages, std::vector<std::string>{"Error reading file!"});
    // The transfer file still holds the first disk: a failed read must not cost the user the file
    // saved before.
    EXPECT_EQ(transfer(), before);
}

TEST_F(SaveDisk, AMissingWaveRaisesAnErrorNamingIt) {
    prep.loadwave(wave);
    std::filesystem::remove(wave);
    try {
        prep.savetransfer(1);
        FAIL() << "no error raised";
    } catch (const zav::IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open " + wave.string() + ": No such file or directory");
    }
}

TEST_F(SaveDisk, AReadOnlyWaveIsAcceptedAndNeverWritten) {
    std::filesystem::permissions(wave, std::filesystem::perms::owner_read);
    // A file mode does not stop root from writing, so the bytes are compared as well.
    const Bytes before = testing_support::readbytes(wave);
    prep.loadwave(wave);
    EXPECT_EQ(prep.disktotal, 2);
    EXPECT_TRUE(prep.savetransfer(2));
    EXPECT_EQ(testing_support::readbytes(wave), before);
}

TEST_F(SaveDisk, NothingHappensWithoutAnAcceptedWave) {
    // 100 bytes do not fill the 256-byte header window, and such a file is turned down without a
    // message. The 300 bytes of junk below do fill it, so they are examined and reported as
    // incorrect.
    testing_support::writebytes(dir / "short.wav", Bytes(100, 'R'));
    prep.loadwave(dir / "short.wav");
    EXPECT_TRUE(window.messages.empty());
    EXPECT_FALSE(prep.savetransfer(1));
    EXPECT_FALSE(std::filesystem::exists(prep.transferpath()));

    testing_support::writebytes(dir / "junk.wav", Bytes(300, 'R'));
    prep.loadwave(dir / "junk.wav");
    EXPECT_EQ(window.messages, std::vector<std::string>{"Incorrect wave file!"});
    EXPECT_FALSE(prep.savetransfer(1));
}

// Runs work in a child process after setup (a file size limit, fewer rights); returns the child's
// exit status: 0 when work raised an IoError whose text holds reason, 2 when it raised nothing.
int failinchild(const std::function<void()>& setup, const std::function<void()>& work,
                const std::string& reason) {
    // Limits and dropped rights cannot always be taken back, so they are put on a child. It works
    // on a copy of the fixture's memory but on the same files, which is why the parent can check
    // afterwards what was left on disk.
    const pid_t child = fork();
    if (child == 0) {
        setup();
        try {
            work();
            // _exit runs no destructors or exit handlers, so the child neither tears down its copy
            // of the fixture nor goes on with the test run.
            _exit(2);
        } catch (const zav::IoError& error) {
            _exit(std::string(error.what()).find(reason) != std::string::npos ? 0 : 3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status; -1 keeps it apart from the codes above, where
    // 3 stands for an IoError with another text.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveDisk, AFullDiskLeavesNoTransferFile) {
    prep.loadwave(wave);
    const auto limitsize = [] {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 400000 is less than the 819328 bytes of a transfer file, so the write breaks off
        // partway.
        const rlimit limit{400000, 400000};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EQ(failinchild(
                  limitsize, [&] { prep.savetransfer(1); }, "tempdisk.dat: File too large"),
              0);
    EXPECT_FALSE(std::filesystem::exists(prep.transferpath()));
}

TEST_F(SaveDisk, AReadOnlyProgramFolderIsReported) {
    prep.loadwave(wave);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    // The group has to go first: once the user is no longer root, the process may not change its
    // group.
    const auto droprights = [] {
        if (geteuid() == 0) { // root writes anywhere: become nobody
            (void)setgid(65534);
            (void)setuid(65534);
        }
    };
    EXPECT_EQ(failinchild(
                  droprights, [&] { prep.savetransfer(1); },
                  "Cannot create " + prep.transferpath().string() + ": Permission denied"),
              0);
    EXPECT_FALSE(std::filesystem::exists(prep.transferpath()));
}

TEST(MakeZavHeader, DiskIndexNameAndRateBytes) {
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    struct Case {
        int disk;
        const char* rate;
        std::uint8_t index, low, high;
    };
    // The stored index is the disk number less one, so 256 is the last that fits the byte. 11025
    // is 0x2B11 and is stored as 11 2B; an empty rate gives zeros, and "-1" gives FF 00, not FF
    // FF.
    for (const Case c : {Case{1, "11025", 0, 0x11, 0x2B}, Case{5, "", 4, 0, 0},
                         Case{256, "-1", 255, 0xFF, 0x00}, Case{2, "99999", 1, 0x9F, 0x86}}) {
        window.edit4 = c.rate;
        prep.makezavheader(c.disk);
        EXPECT_EQ(prep.hdrbuf[15], c.index) << c.disk;
        EXPECT_EQ(prep.hdrbuf[59], c.low) << c.rate;
        EXPECT_EQ(prep.hdrbuf[60], c.high) << c.rate;
    }
    // This test has not set edit2 yet. The field then reads "TRACK:" with 26 spaces, which again
    // makes 32 bytes.
    EXPECT_EQ(std::string(prep.hdrbuf.begin() + 16, prep.hdrbuf.begin() + 48),
              "TRACK:" + std::string(26, ' '));

    // Texts longer than their fields are cut: 40 letters to 32, and the 14 characters of the time
    // to 11, so that they do not run into the rate at byte 59.
    window.edit2 = std::string(40, 'n');
    window.edit3 = "TIME: 12:34:56";
    prep.makezavheader(1);
    EXPECT_EQ(std::string(prep.hdrbuf.begin() + 16, prep.hdrbuf.begin() + 48),
              std::string(32, 'n'));
    EXPECT_EQ(std::string(prep.hdrbuf.begin() + 48, prep.hdrbuf.begin() + 59), "TIME: 12:34");
}

} // namespace
