// korvel installed as a package would install it, started as a person would start it: from an
// installation whose program folder it may not write to, with a home of its own.
#include "autopilotrun.h"
#include "programrun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::Bytes;
using testing_support::sortednames;
using testing_support::TempDir;

namespace {

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        const int status =
            testing_support::run("DESTDIR=" + testing_support::quoted(dir / "dest") + " " +
                                 testing_support::quoted(CMAKE_COMMAND) + " --install " +
                                 testing_support::quoted(BUILD_DIR) + " --prefix /usr >/dev/null");
        ASSERT_EQ(status, 0);
        testing_support::writebytes(
            dir / "wave.wav",
            testing_support::makewave(testing_support::randombytes(20000, 3), 11025));
    }

    // Starts the installed korvel with an empty home (none at all for an empty path) in the
    // folder from; returns the message list and error boxes.
    std::vector<std::string> runkorvel(const std::filesystem::path& home,
                                       const std::filesystem::path& from = ".") {
        const std::filesystem::path report = dir / "report.txt";
        const std::string homesetting =
            home.empty() ? "" : " HOME=" + testing_support::quoted(home);
        const std::string command =
            "cd " + testing_support::quoted(from) +
            " && env -i PATH=" + testing_support::quoted(bin) + ":/usr/bin:/bin" + homesetting +
            " " + testing_support::autopilot_settings(AUTOPILOT_PATH, dir / "wave.wav", report) +
            testing_support::quoted(bin / "korvel") + " >/dev/null 2>&1";
        EXPECT_EQ(testing_support::run(command), 0);
        return testing_support::readreport(report);
    }

    TempDir dir;
    std::filesystem::path bin = dir / "dest" / "usr" / "bin";
    std::filesystem::path shared = dir / "dest" / "usr" / "share";
};

TEST_F(Installed, WorksInAFolderOfTheUsersOwn) {
    const auto home = dir / "home";
    std::filesystem::create_directory(home);
    const auto work = home / ".local" / "share" / "korvel";

    const auto report = runkorvel(home);
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[report.size() - 2], "Ok, converted!");
    EXPECT_EQ(report.back(), "Result in " + (work / "result").string());
    EXPECT_EQ(testing_support::readbytes(work / "conv.bat"),
              testing_support::readbytes(shared / "korvel" / "conv.bat"));
    for (const char* half : {"disk1_1", "disk1_2"}) {
        EXPECT_EQ(sortednames(work / "result" / half).size(), 8u) << half;
    }
    EXPECT_FALSE(std::filesystem::exists(work / "tempdisk.dat"));
    // Nothing is written beside the installed programs.
    EXPECT_EQ(sortednames(bin),
              (std::vector<std::string>{"korvel", "zavconv", "zavread", "zavsplit"}));
    EXPECT_EQ(sortednames(shared / "korvel"), std::vector<std::string>{"conv.bat"});

    // The user's script is the user's: a later start keeps it as it is.
    std::ofstream(work / "conv.bat") << "rm -f tempdisk.dat\n";
    const auto again = runkorvel(home);
    EXPECT_EQ(again.back(), "Ok, converted!");
    EXPECT_EQ(testing_support::readbytes(work / "conv.bat"),
              Bytes({'r', 'm', ' ', '-', 'f', ' ', 't', 'e', 'm', 'p', 'd', 'i', 's', 'k', '.', 'd',
                     'a', 't', '\n'}));
}

TEST_F(Installed, AMissingTemplateOrAFolderThatCannotBeMadeIsAnErrorBox) {
    const auto home = dir / "home";
    std::filesystem::create_directory(home);
    std::filesystem::remove(shared / "korvel" / "conv.bat");
    const auto missing = runkorvel(home);
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.front(), "error box: Cannot copy the converter script " +
                                   (shared / "korvel" / "conv.bat").string() +
                                   ": it is missing from the installation");
    EXPECT_EQ(missing.back(), "Converter not found!");

    const auto blocked = dir / "file-as-home";
    testing_support::writebytes(blocked, Bytes{1});
    const auto cannot = runkorvel(blocked);
    ASSERT_FALSE(cannot.empty());
    EXPECT_EQ(cannot.front(), "error box: Cannot create folder " +
                                  (blocked / ".local" / "share" / "korvel").string() +
                                  ": Not a directory");
}

// Without an absolute HOME or XDG_DATA_HOME there is no folder of the user's: korvel says so and
// never falls back on whatever folder it was started in.
TEST_F(Installed, NoHomeIsAnErrorBoxAndNothingIsWrittenHere) {
    const auto here = dir / "here";
    std::filesystem::create_directory(here);
    const auto report = runkorvel({}, here);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.front(), "error box: Cannot find a work folder: neither XDG_DATA_HOME nor "
                              "HOME names an absolute folder");
    EXPECT_TRUE(sortednames(here).empty()) << sortednames(here).front();
}

} // namespace
