// Every program under a shell's file-size limit, set exactly as a shell sets it: writes past the
// limit are errors the program reports, never a signal that ends it.
#include "autopilotrun.h"
#include "programrun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::TempDir;

namespace {

constexpr const char* LIMIT = "ulimit -f 100; "; // 102,400 bytes

// The real korvel, in a program folder of its own, driven through its real file dialog.
TEST(FileSizeLimit, KorvelShowsTheErrorBoxAndLeavesNoTransferFile) {
    TempDir dir;
    const auto program = dir / "program";
    std::filesystem::create_directory(program);
    std::filesystem::copy_file(KORVEL_PATH, program / "korvel");
    std::ofstream(program / "conv.bat") << "touch started; rm -f tempdisk.dat\n";
    testing_support::writebytes(
        dir / "wave.wav", testing_support::makewave(testing_support::randombytes(10240, 4), 11025));
    const auto run = testing_support::runprogram(
        program / "korvel", {}, dir.path(),
        std::string(LIMIT) + testing_support::autopilot_settings(AUTOPILOT_PATH, dir / "wave.wav",
                                                                 dir / "report.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    const auto report = testing_support::readreport(dir / "report.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.front(), "error box: Cannot write " + (program / "tempdisk.dat").string() +
                                  ": File too large");
    EXPECT_EQ(std::count(report.begin(), report.end(), "Please wait, converting..."), 0);
    EXPECT_FALSE(std::filesystem::exists(program / "tempdisk.dat"));
    EXPECT_FALSE(std::filesystem::exists(program / "started"));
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
