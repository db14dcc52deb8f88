// Loading a real wave and saving disks of it as transfer files.
#include "programrun.h"
#include "testfiles.h"
#include "zav/system/binaryfile.h"
#include "zav/system/uniquefile.h"
#include "zav/write/diskprep.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using testing_support::Bytes;
using testing_support::TempDir;

namespace {

// The count is chosen to need two disks: the first takes 819200 samples, which leaves 180800 for a
// partly filled second one. Changing it shifts the track counts, times and padding lengths the
// tests below spell out.
constexpr std::size_t WAVE_SAMPLES = 1000000;
constexpr std::size_t DATA_OFFSET = 44;

// Each test gets a fresh folder, wave file and DiskPrep. SetUp only writes the wave, so a test
// must call loadwave itself before a save can succeed.
class SaveDisk : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::writebytes(
            wave, testing_support::makewave(testing_support::randombytes(WAVE_SAMPLES, 17), 11025));
        // The samples are taken from the file as written, not from the generator, so later
        // comparisons are against the bytes DiskPrep reads. The size check fails if the header is
        // not exactly 44 bytes long.
        const Bytes file = testing_support::readbytes(wave);
        samples.assign(file.begin() + DATA_OFFSET, file.end());
        ASSERT_EQ(samples.size(), WAVE_SAMPLES);
    }

    Bytes transfer() const { return testing_support::readbytes(transferpath); }
    // A false result means nothing was saved, because the disk does not exist or the wave ran
    // short; a file that cannot be opened or created raises IoError instead.
    bool savetransfer(int disk) { return prep.savetransfer(transferpath, texts, disk); }

    // Must stay declared before the two paths, since their initialisers use it and members are
    // initialised in declaration order.
    TempDir dir;
    std::filesystem::path wave = dir / "noise.wav";
    std::filesystem::path transferpath = dir / "tempdisk.dat";
    Bytes samples;
    zav::HeaderTexts texts{"TRACK:", "TIME: 00:00", "11025"};
    zav::DiskPrep prep;
};

TEST_F(SaveDisk, LoadReportsTheScanOfARealWave) {
    const zav::DiskPrep::Loaded loaded = prep.loadwave(wave);
    ASSERT_EQ(loaded.outcome, zav::DiskPrep::Outcome::Accepted);
    // The time drops the fraction: 1000000 / 11025 is about 90.7 seconds, shown as 01:30.
    EXPECT_EQ(zav::english(zav::reportlines(loaded.scan)),
              (std::vector<std::string>{"Wave length: 1000000 bytes", "Wave rate: 11025 Hz",
                                        "Wave time: 01:30", "Total size: 2 ZAV-disks"}));
    EXPECT_EQ(prep.disktotal(), 2);
    EXPECT_EQ(prep.wavelen(), 1000000);
    EXPECT_EQ(prep.waveofs(), 44);
    EXPECT_EQ(prep.trackplan()[0], 80);
    // A full disk is 80 tracks for 819200 samples, so 10240 per track; the remaining 180800
    // samples fill 17.66 tracks, rounded up to 18. Entries past the last disk hold 255.
    EXPECT_EQ(prep.trackplan()[1], 18);
    EXPECT_EQ(prep.trackplan()[2], 255);
    EXPECT_EQ(prep.tracksondisk(2), 18);
}

TEST_F(SaveDisk, ARejectedWaveChangesNothing) {
    prep.loadwave(wave);
    const auto plan = prep.trackplan();
    // 100 bytes is less than the 256-byte header window, giving TooShort; 300 bytes passes that
    // check and fails on content, giving Incorrect. Both must leave the values of the earlier
    // accepted wave in place.
    testing_support::writebytes(dir / "short.wav", Bytes(100, 'R'));
    testing_support::writebytes(dir / "junk.wav", Bytes(300, 'R'));
    EXPECT_EQ(prep.loadwave(dir / "short.wav").outcome, zav::DiskPrep::Outcome::TooShort);
    EXPECT_EQ(prep.loadwave(dir / "junk.wav").outcome, zav::DiskPrep::Outcome::Incorrect);
    EXPECT_EQ(prep.disktotal(), 2);
    EXPECT_EQ(prep.wavelen(), 1000000);
    EXPECT_EQ(prep.waveofs(), 44);
    EXPECT_EQ(prep.trackplan(), plan);
    EXPECT_EQ(prep.wavepath(), wave);
}

TEST_F(SaveDisk, AnEmptyWaveHasNoDisks) {
    Bytes bytes = testing_support::makewave({}, 11025);
    bytes.resize(300, 0); // the header window needs 256 bytes
    testing_support::writebytes(dir / "empty.wav", bytes);
    ASSERT_EQ(prep.loadwave(dir / "empty.wav").outcome, zav::DiskPrep::Outcome::Accepted);
    // The zero bytes added above do not count as samples, so the wave is accepted with no disks at
    // all.
    EXPECT_EQ(prep.disktotal(), 0);
    EXPECT_FALSE(prep.hasdisk(1));
    // Disk numbers start at 1: disk 0 gives 0 tracks, while disk 1 reads the first plan entry,
    // still the unused mark 255.
    EXPECT_EQ(prep.tracksondisk(0), 0);
    EXPECT_EQ(prep.tracksondisk(1), 255);
    EXPECT_FALSE(savetransfer(1));
    EXPECT_FALSE(std::filesystem::exists(transferpath));
}

TEST_F(SaveDisk, FirstDiskHoldsTheFirst819200Samples) {
    prep.loadwave(wave);
    ASSERT_TRUE(savetransfer(1));
    const Bytes file = transfer();
    // 128 header bytes plus 819200 samples; every transfer file has this size, however few samples
    // its disk holds.
    ASSERT_EQ(file.size(), 819328u);
    // Byte 15 holds the disk number less one, so disk 1 is stored as 0.
    EXPECT_EQ(file[15], 0);
    EXPECT_TRUE(std::equal(file.begin() + 128, file.end(), samples.begin()));
}

TEST_F(SaveDisk, LastDiskIsPaddedWithItsLastSample) {
    prep.loadwave(wave);
    ASSERT_TRUE(savetransfer(2));
    const Bytes file = transfer();
    ASSERT_EQ(file.size(), 819328u);
    EXPECT_EQ(file[15], 1);
    const auto block = file.begin() + 128;
    EXPECT_TRUE(std::equal(block, block + 180800, samples.begin() + 819200));
    // The remaining 638400 bytes repeat the final sample of the wave rather than zero.
    EXPECT_TRUE(std::all_of(block + 180800, file.end(),
                            [&](std::uint8_t b) { return b == samples.back(); }));
}

TEST_F(SaveDisk, HeaderCarriesTheTextsRateAndPlan) {
    prep.loadwave(wave);
    texts = {"Caf\xC3\xA9 music", "TIME: 01:30", "99999"};
    ASSERT_TRUE(savetransfer(2));
    const Bytes file = transfer();
    const Bytes expected_start = {'Z', 'A', 'V', ' ', 'f', 'o', 'r', 'm',
                                  'a', 't', ' ', 'v', '1', '.', '0', 1};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), expected_start);
    // The two UTF-8 bytes C3 A9 become the single byte E9, so the name takes 10 bytes and 22
    // spaces fill its 32-byte field.
    EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 48),
              "Caf\xE9 music" + std::string(22, ' '));
    EXPECT_EQ(std::string(file.begin() + 48, file.begin() + 59), "TIME: 01:30");
    // The rate is stored low byte first and keeps only 16 bits: 99999 is 0x1869F, which leaves
    // 0x869F.
    EXPECT_EQ(file[59], 0x9F);
    EXPECT_EQ(file[60], 0x86);
    EXPECT_EQ(file[61], 80);
    EXPECT_EQ(file[62], 18);
    // The plan has 21 entries from byte 61; two are in use here, and the other 19 hold 255.
    EXPECT_TRUE(std::all_of(file.begin() + 63, file.begin() + 82, [](auto b) { return b == 255; }));
    EXPECT_TRUE(std::all_of(file.begin() + 82, file.begin() + 128, [](auto b) { return b == 0; }));
}

TEST_F(SaveDisk, AShortenedWaveGivesErrorReadingFileAndKeepsTheOldTransfer) {
    prep.loadwave(wave);
    ASSERT_TRUE(savetransfer(1));
    const Bytes before = transfer();
    // The cut leaves disk 1 whole and disk 2 without a single sample, though the plan from
    // loadwave still lists it. The save finds this only while reading, and must not have touched
    // the earlier transfer file by then.
    std::filesystem::resize_file(wave, DATA_OFFSET + 819200);

    EXPECT_FALSE(savetransfer(2));
    EXPECT_EQ(transfer(), before);
}

TEST_F(SaveDisk, AMissingWaveRaisesAnErrorNamingIt) {
    prep.loadwave(wave);
    // The wave is opened again for each save, so removing it after loading surfaces here.
    std::filesystem::remove(wave);
    try {
        savetransfer(1);
        FAIL() << "no error raised";
    } catch (const zav::IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open " + wave.string() + ": No such file or directory");
    }
}

TEST_F(SaveDisk, AReadOnlyWaveIsAcceptedAndNeverWritten) {
    std::filesystem::permissions(wave, std::filesystem::perms::owner_read);
    const Bytes before = testing_support::readbytes(wave);
    prep.loadwave(wave);
    EXPECT_EQ(prep.disktotal(), 2);
    EXPECT_TRUE(savetransfer(2));
    // Comparing the bytes matters when the tests run as root, whom the read-only mode does not
    // stop from writing.
    EXPECT_EQ(testing_support::readbytes(wave), before);
}

TEST_F(SaveDisk, NothingIsSavedWithoutAnAcceptedWave) {
    testing_support::writebytes(dir / "junk.wav", Bytes(300, 'R'));
    prep.loadwave(dir / "junk.wav");
    EXPECT_FALSE(savetransfer(1));
    EXPECT_FALSE(std::filesystem::exists(transferpath));
}

#ifdef _WIN32
TEST_F(SaveDisk, AFullDiskOrAReadOnlyFolderIsReported) {
    GTEST_SKIP() << "POSIX only: a file-size limit (setrlimit) and a folder made read-only by "
                    "its mode bits";
}
#else
// Runs work in a child process after setup (a file size limit, fewer rights); returns the child's
// exit status: 0 when work raised an IoError whose text holds reason, 2 when it raised nothing.
int failinchild(const std::function<void()>& setup, const std::function<void()>& work,
                const std::string& reason) {
    // A lowered hard limit or dropped root rights cannot be taken back, so they are confined to a
    // child process.
    const pid_t child = fork();
    if (child == 0) {
        setup();
        try {
            work();
            // _exit ends the child at once, without running destructors or exit handlers that
            // belong to the parent's test run.
            _exit(2);
        } catch (const zav::IoError& error) {
            // Status 3 means an IoError was raised with a different text.
            _exit(std::string(error.what()).find(reason) != std::string::npos ? 0 : 3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which no expected status matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveDisk, AFullDiskLeavesNoTransferFile) {
    prep.loadwave(wave);
    const auto limitsize = [] {
        // By default this signal kills the process at the size limit; ignored, the write fails
        // with "File too large". The limit of 400000 bytes stops the 819328-byte file partway.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{400000, 400000};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EQ(failinchild(
                  limitsize, [&] { savetransfer(1); }, "tempdisk.dat: File too large"),
              0);
    EXPECT_FALSE(std::filesystem::exists(transferpath));
}

TEST_F(SaveDisk, AReadOnlyProgramFolderIsReported) {
    prep.loadwave(wave);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    const auto droprights = [] {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (geteuid() == 0) { // root writes anywhere: become nobody
            (void)setgid(65534);
            (void)setuid(65534);
        }
    };
    EXPECT_EQ(failinchild(
                  droprights, [&] { savetransfer(1); },
                  "Cannot create " + transferpath.string() + ": Permission denied"),
              0);
    EXPECT_FALSE(std::filesystem::exists(transferpath));
}
#endif

// Every file is written under a name created new: a link planted at that very name, dangling or
// pointing at someone's file, is never followed.
TEST(CreateNewFile, NeverWritesThroughALinkAtItsName) {
    SKIP_UNLESS_POSIX("symbolic links, which Windows gives only to administrators");
    TempDir dir;
    testing_support::writebytes(dir / "victim", Bytes{1, 2, 3});
    std::filesystem::create_symlink(dir / "victim", dir / "to-victim.part");
    std::filesystem::create_symlink(dir / "not-yet", dir / "dangling.part");
    for (const char* planted : {"to-victim.part", "dangling.part"}) {
        // Cleared so that an EEXIST left from the previous name cannot satisfy the check.
        errno = 0;
        EXPECT_EQ(zav::createnewfile(dir / planted), nullptr) << planted;
        EXPECT_EQ(errno, EEXIST) << planted;
    }
    EXPECT_EQ(testing_support::readbytes(dir / "victim"), (Bytes{1, 2, 3}));
    // An ordinary create would have followed the dangling link and made this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "not-yet"));
    // A free name must succeed, which shows the null results above come from the links.
    std::FILE* fresh = zav::createnewfile(dir / "fresh.part");
    ASSERT_NE(fresh, nullptr);
    std::fclose(fresh);
}

TEST(MakeZavHeader, DiskIndexNameAndRateBytes) {
    struct Case {
        int disk;
        const char* rate;
        std::uint8_t index, low, high;
    };
    zav::TrackPlan plan{};
    plan.fill(zav::PLAN_UNUSED);
    plan[0] = 80;
    // 11025 is 0x2B11, stored as 11 2B. An empty rate gives 0, and "-1" gives 255, not 0xFFFF.
    // Disk 256 is the highest whose index, 255, fits the byte.
    for (const Case c : {Case{1, "11025", 0, 0x11, 0x2B}, Case{5, "", 4, 0, 0},
                         Case{256, "-1", 255, 0xFF, 0x00}, Case{2, "99999", 1, 0x9F, 0x86}}) {
        const zav::ZavHeader header = zav::makezavheader({"TRACK:", "", c.rate}, c.disk, plan);
        // Reading the struct as raw bytes checks the layout itself, so a reordered or padded field
        // fails here.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
        EXPECT_EQ(bytes[15], c.index) << c.disk;
        EXPECT_EQ(bytes[59], c.low) << c.rate;
        EXPECT_EQ(bytes[60], c.high) << c.rate;
        EXPECT_EQ(std::string(bytes, bytes + 15), "ZAV format v1.0");
        EXPECT_EQ(std::string(bytes + 16, bytes + 48), "TRACK:" + std::string(26, ' '));
        EXPECT_EQ(std::string(bytes + 48, bytes + 59), std::string(11, ' '));
        EXPECT_EQ(Bytes(bytes + 61, bytes + 82), Bytes(plan.begin(), plan.end()));
        EXPECT_EQ(Bytes(bytes + 82, bytes + 128), Bytes(46, 0));
        EXPECT_EQ(zav::disknumber(header), c.disk);
    }

    // Long texts are cut to their fields with no terminator: 40 letters to 32, and the
    // 14-character time to 11.
    const zav::ZavHeader cut =
        zav::makezavheader({std::string(40, 'n'), "TIME: 12:34:56", "11025"}, 1, plan);
    EXPECT_EQ(std::string(cut.name.begin(), cut.name.end()), std::string(32, 'n'));
    EXPECT_EQ(std::string(cut.time.begin(), cut.time.end()), "TIME: 12:34");
}

} // namespace
