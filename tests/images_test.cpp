// Disk images from both paths: zavsplit --trd/--scl after a Save, zavconv --trd/--scl from the
// command line. Read back field by field and compared with the Hobeta files of the same run.
#include "imagereader.h"
#include "programrun.h"
#include "resultreader.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using testing_support::Bytes;
using testing_support::TempDir;

namespace {

// One disk's worth of samples: a wave of DISK + 5000 runs on to a second disk that holds the last
// 5,000.
constexpr std::size_t DISK = 819200;

// With an empty base the path stays relative, such as disk2_1, so the same name can be joined to
// either result folder and given an image's ending.
std::string folder(int disk, int half) {
    return testing_support::halfpath({}, disk, half).string();
}

// The transfer file a Save of that disk would have written, rebuilt from its Hobeta files.
Bytes transferof(const std::filesystem::path& result, int disk) {
    return testing_support::readdiskfolders(result, disk).transfer();
}

// Gives both programs the same disk. zavconv converts disk 2 with its images, then the transfer
// file is rebuilt from that result and laid where zavsplit will run. A failed conversion ends
// SetUp before there is anything to rebuild, and the test body is skipped.
class DiskImages : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::writebytes(
            dir / "wave.wav",
            testing_support::makewave(testing_support::randombytes(DISK + 5000, 11), 11025));
        const auto run = testing_support::runprogram(
            ZAVCONV_PATH,
            {"-q", "-d", "2", "--trd", "--scl", "-n", "Images", "-o", "conv", "wave.wav"},
            dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        std::filesystem::create_directory(dir / "split");
        testing_support::writebytes(dir / "split" / "tempdisk.dat", transferof(conv, 2));
    }

    // Declared before conv and split, which are initialized from it.
    TempDir dir;
    std::filesystem::path conv = dir / "conv" / "result";
    std::filesystem::path split = dir / "split" / "result";
};

TEST_F(DiskImages, ZavsplitWritesTheImagesZavconvWrites) {
    const auto run = testing_support::runprogram(ZAVSPLIT_PATH, {"--trd", "--scl"}, dir / "split");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out + run.err, "");
    for (int half = 1; half <= 2; ++half) {
        for (const char* ending : {".trd", ".scl"}) {
            const std::string image = folder(2, half) + ending;
            EXPECT_EQ(testing_support::readbytes(split / image),
                      testing_support::readbytes(conv / image))
                << image;
        }
        EXPECT_EQ(testing_support::readdiskfolders(split, 2).halves,
                  testing_support::readdiskfolders(conv, 2).halves);
    }
    // Two half folders, two .trd and two .scl: a stray or temporary file would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(split), {}), 6);
}

TEST_F(DiskImages, HoldTheHobetaFilesOfTheirHalf) {
    for (int half = 1; half <= 2; ++half) {
        SCOPED_TRACE(half);
        const auto files = testing_support::readdiskfolders(conv, 2).halves[half - 1];
        const auto trd =
            testing_support::readtrd(testing_support::readbytes(conv / (folder(2, half) + ".trd")));
        // The label is padded with spaces to eight characters.
        EXPECT_EQ(trd.label, "ZAV2_" + std::to_string(half) + "  ");
        EXPECT_EQ(trd.files, files);
        const Bytes scl = testing_support::readbytes(conv / (folder(2, half) + ".scl"));
        EXPECT_EQ(scl[8], 8);
        // Nine bytes of signature and file count, eight entries of 14 bytes, 1,601 sectors of data
        // and a four-byte checksum: 409,981 bytes.
        EXPECT_EQ(scl.size(), 9 + 8 * 14 + 1601 * 256 + 4);
        EXPECT_EQ(testing_support::readscl(scl), files);
    }
}

// The other tests trust readtrd and readscl to reject a bad image, so each copy here has one thing
// wrong: a sector missing, a changed byte, a shifted file, a cut checksum.
TEST_F(DiskImages, TheReaderCatchesBrokenImages) {
    const Bytes trd = testing_support::readbytes(conv / "disk2_1.trd");
    const Bytes scl = testing_support::readbytes(conv / "disk2_1.scl");
    Bytes shorttrd(trd.begin(), trd.end() - 256);
    Bytes wrongid = trd;
    wrongid[8 * 256 + 0xE7] = 0;
    Bytes moved = trd;
    moved[15] = 2; // the first file's track
    EXPECT_THROW(testing_support::readtrd(shorttrd), std::runtime_error);
    EXPECT_THROW(testing_support::readtrd(wrongid), std::runtime_error);
    EXPECT_THROW(testing_support::readtrd(moved), std::runtime_error);
    Bytes shortscl(scl.begin(), scl.end() - 1);
    Bytes flipped = scl;
    // Offset 5000 lies beyond the 9 + 8 * 14 = 121 bytes of header and entries, so the flipped bit
    // is in file data, while the size and the entries stay right.
    flipped[5000] ^= 1;
    EXPECT_THROW(testing_support::readscl(shortscl), std::runtime_error);
    EXPECT_THROW(testing_support::readscl(flipped), std::runtime_error);
}

TEST_F(DiskImages, ZavsplitWithoutOptionsWritesNone) {
    const auto run = testing_support::runprogram(ZAVSPLIT_PATH, {}, dir / "split");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(split), {}), 2);
}

// A full disk while an image is written leaves no image under its name, nor a part of one.
TEST_F(DiskImages, AFailedImageLeavesNothingUnderItsName) {
    // The limit has to fall between the two kinds of file. A Hobeta file has at most 17 + 255 *
    // 256 = 65,297 bytes and still fits, while a TRD of 655,360 or an SCL of 409,981 does not. The
    // run therefore gets as far as the image before it fails.
    SKIP_UNLESS_POSIX("a full disk made with a shell's file-size limit (ulimit -f)");
    const auto run =
        testing_support::runprogram(ZAVSPLIT_PATH, {"--trd"}, dir / "split", "ulimit -f 200; ");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "zavsplit: Cannot write " + (split / "disk2_1.trd").string() + ": File too large\n");
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    // The two half folders, written before the image failed, stay.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(split), {}), 2);

    const auto sclrun = testing_support::runprogram(
        ZAVCONV_PATH, {"-q", "--scl", "-o", "full", "wave.wav"}, dir.path(), "ulimit -f 200; ");
    EXPECT_EQ(sclrun.status, 1);
    // zavconv reports on standard error, whereas zavsplit's message above is read from standard
    // output.
    EXPECT_NE(sclrun.err.find("result/disk1_1.scl: File too large"), std::string::npos)
        << sclrun.err;
    // Checks the kind of each entry rather than a name, so a partial image under a temporary name
    // is caught too.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "full" / "result")) {
        EXPECT_TRUE(entry.is_directory()) << entry.path() << " is left behind";
    }
}

// A folder where an image or a Hobeta file goes is named as what is in the way.
TEST_F(DiskImages, AFolderInTheWayIsNamed) {
    // This also creates the result folder, as zavsplit has not run yet in this fixture.
    std::filesystem::create_directories(split / "disk2_1.trd");
    const auto run = testing_support::runprogram(ZAVSPLIT_PATH, {"--trd"}, dir / "split");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "zavsplit: Cannot write " + (split / "disk2_1.trd").string() +
                           ": a folder of that name is in the way\n");

    std::filesystem::create_directories(dir / "full" / "result" / "disk1_2" / "ZAV_DISK.$3");
    // This conv is the program's run and hides the fixture's path of the same name. The obstacle
    // sits in the second half's folder, and the expected message keeps the relative path that -o
    // was given.
    const auto conv =
        testing_support::runprogram(ZAVCONV_PATH, {"-q", "-o", "full", "wave.wav"}, dir.path());
    EXPECT_EQ(conv.status, 1);
    EXPECT_EQ(conv.err, "zavconv: Cannot write " +
                            testing_support::native("full/result/disk1_2/ZAV_DISK.$3") +
                            ": a folder of that name is in the way\n");
}

} // namespace
