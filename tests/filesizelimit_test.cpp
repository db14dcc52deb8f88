// Every program under a shell's file-size limit, set exactly as a shell sets it: writes past the
// limit are errors the program reports, never a signal that ends it.
#include "programrun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

constexpr const char* LIMIT = "ulimit -f 100; "; // 102,400 bytes

TEST(FileSizeLimit, KorvelShowsTheErrorBoxAndLeavesNoTransferFile) {
    if (!testing_support::havesox()) {
        GTEST_SKIP() << "sox is not installed";
    }
    TempDir dir;
    testing_support::soxwave(dir / "wave.wav", 10240, 11025);
    const auto run = testing_support::runprogram(
        KORVEL_SAVEDRIVER_PATH, {dir.path().string(), (dir / "wave.wav").string()}, dir.path(),
        std::string(LIMIT) + "QT_QPA_PLATFORM=offscreen ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("error box: Cannot write " + (dir / "tempdisk.dat").string() +
                           ": File too large"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Please wait, converting..."), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "tempdisk.dat"));
}

TEST(FileSizeLimit, ZavsplitReportsOneLineAndExitsWithOne) {
    TempDir dir;
    testing_support::writebytes(dir / "tempdisk.dat", testing_support::randombytes(819328, 5));
    const auto run = testing_support::runprogram(ZAVSPLIT_PATH, {}, dir.path(), LIMIT);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("zavsplit: Cannot write ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(": File too large\n"), std::string::npos) << run.out;
}

TEST(FileSizeLimit, ZavconvReportsTheFileAndExitsWithOne) {
    TempDir dir;
    testing_support::writebytes(
        dir / "wave.wav", testing_support::makewave(testing_support::randombytes(5000, 6), 11025));
    const auto run =
        testing_support::runprogram(ZAVCONV_PATH, {"-q", "wave.wav"}, dir.path(), LIMIT);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("zavconv: Cannot write ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(": File too large\n"), std::string::npos) << run.err;
}

} // namespace
