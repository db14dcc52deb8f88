// Measures the window's picture of a recording on the offscreen platform: how long the strip
// takes from a wave to its picture, and peak memory (a peak pair a column, never the samples).
//   korvel_stripwait WAVE
#include "korvel/recordingstrip.h"
#include "zav/format/geometry.h"
#include "zav/format/wavescan.h"
#include "zav/write/diskprep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int STRIP_WIDTH = 289;
constexpr int STRIP_HEIGHT = 40;
constexpr int POLL_MILLISECONDS = 1;
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_stripwait WAVE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    zav::DiskPrep prep;
    const zav::DiskPrep::Loaded loaded = prep.loadwave(argv[1]);
    if (loaded.outcome != zav::DiskPrep::Outcome::Accepted) {
        std::fprintf(stderr, "korvel_stripwait: not a wave the scan accepts\n");
        return 1;
    }
    RecordingStrip strip;
    strip.resize(STRIP_WIDTH, STRIP_HEIGHT);
    strip.show();
    QElapsedTimer clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (strip.ready()) {
            std::printf("strip_ms %.1f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
            QApplication::quit();
        }
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        strip.showwave(argv[1], static_cast<std::uint64_t>(loaded.scan.waveofs),
                       static_cast<std::uint64_t>(loaded.scan.wavelen), zav::DISK_BYTES);
        poll.start(POLL_MILLISECONDS);
    });
    QApplication::exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_kb %ld\n", usage.ru_maxrss);
    return 0;
}
