// The window under a shell's file-size limit, set exactly as a shell sets it: a write past the
// limit is an error it reports, never a signal that ends it. (The command lines meet the same
// limit in their own suites' failure tables: zavsplit's, the images', the import's.)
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

} // namespace
