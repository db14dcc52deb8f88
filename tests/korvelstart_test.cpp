// korvel started where no window can be shown: a plain explanation and exit status 1, not Qt's
// abort; Qt's own choice of platform still wins.
#include "programrun.h"
#include "recordings.h"
#include "testfiles.h"

#include <sndfile.h>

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

// Ended by a signal (a logout's SIGTERM, a closed terminal's SIGHUP, Ctrl-C), korvel removes the
// wave it imported into the temporary folder, as the command lines do.
TEST(KorvelStart, ASignalRemovesTheImportedWave) {
    SKIP_UNLESS_POSIX("signals");
    for (const char* signal : {"TERM", "HUP", "INT"}) {
        testing_support::TempDir dir;
        std::filesystem::create_directory(dir / "tmp");
        testing_support::writerecording(dir / "song.wav",
                                        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 5});
        // Job control on, so that the background korvel does not ignore SIGINT.
        const std::string script =
            "set -m; cd " + testing_support::quoted(dir.path()) +
            " || exit 1; mkdir -m 700 run; export TMPDIR=$PWD/tmp XDG_DATA_HOME=$PWD/data "
            "XDG_RUNTIME_DIR=$PWD/run QT_QPA_PLATFORM=offscreen; " +
            testing_support::quoted(KORVEL_PATH) +
            " song.wav 2>/dev/null & pid=$!; for i in $(seq 200); do "
            "[ -n \"$(ls tmp/korvel-import-*/imported.wav 2>/dev/null)\" ] && break; sleep 0.05; "
            "done; ls tmp/korvel-import-*/imported.wav >/dev/null 2>&1 || { kill $pid; exit 3; }; "
            "sleep 0.3; kill -" +
            std::string(signal) + " $pid; wait $pid; exit 0";
        ASSERT_EQ(testing_support::run("bash -c " + testing_support::quoted(script)), 0) << signal;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "after SIG" << signal;
    }
}

} // namespace
