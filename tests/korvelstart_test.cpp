// korvel started where no window can be shown: a plain explanation and exit status 1, not Qt's
// abort; Qt's own choice of platform still wins.
#include "programrun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace {

const std::string NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";

TEST(KorvelStart, WithoutADisplaySaysSoAndHowToRunIt) {
    SKIP_UNLESS_POSIX("a session without a display server");
    testing_support::TempDir dir;
    const auto run = testing_support::runprogram(KORVEL_PATH, {}, dir.path(), NO_DISPLAY);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("xvfb-run korvel"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("package xvfb"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Could not load the Qt platform plugin"), std::string::npos) << run.err;
}

// The window comes up (and is stopped by the timeout) when -platform or QT_QPA_PLATFORM asks for
// the offscreen platform.
TEST(KorvelStart, QtsOwnPlatformChoiceWins) {
    SKIP_UNLESS_POSIX("a session without a display server");
    testing_support::TempDir dir;
    constexpr int TIMED_OUT = 124;
    const auto option = testing_support::runprogram(KORVEL_PATH, {"-platform", "offscreen"},
                                                    dir.path(), NO_DISPLAY + "timeout 2 ");
    EXPECT_EQ(option.status, TIMED_OUT) << option.err;
    const auto variable = testing_support::runprogram(
        KORVEL_PATH, {}, dir.path(), NO_DISPLAY + "QT_QPA_PLATFORM=offscreen timeout 2 ");
    EXPECT_EQ(variable.status, TIMED_OUT) << variable.err;
}

} // namespace
