// Measures korvel's Save on the offscreen platform: how long writing the transfer file takes, how
// much CPU the window uses while it waits for a converter script that sleeps, and peak memory.
//   korvel_savewait WAVE_BYTES WAIT_SECONDS
#include "korvel/mainwindow.h"
#include "korvel/scripthandover.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace {

// User plus system time of the whole process, all its threads included. Child processes are left
// out of RUSAGE_SELF, so a running converter script adds nothing to the figure.
double cpuseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Linux gives ru_maxrss in kilobytes. It is the highest resident size since the process began, so
// writing the wave and the Save count towards it too.
long peakkilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes the lowest byte first, as RIFF fields need: 11025 is 0x2B11, so in 4 bytes it goes out as
// 11 2B 00 00. The count must not exceed 4, since a shift by 32 is undefined.
void putle(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(value >> (8 * i)));
    }
}

// An 8-bit mono wave of a slow ramp, written in pieces.
void writewave(const std::filesystem::path& file, std::uint32_t samples) {
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    putle(out, 36 + samples, 4);
    out.write("WAVEfmt ", 8);
    // In order: format chunk length, PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    for (const auto& [value, bytes] :
         {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {11025u, 4}, {11025u, 4}, {1u, 2}, {8u, 2}}) {
        putle(out, value, bytes);
    }
    out.write("data", 4);
    putle(out, samples, 4);
    // The ramp repeats every 65,536 samples, exactly one block, and holds each value for 256
    // samples: sample 255 is 0, sample 256 is 1. The last write is cut to what remains, so 100,000
    // samples take one full block and 34,464 bytes.
    std::string block(1 << 16, '\0');
    for (std::uint32_t done = 0; done < samples; done += static_cast<std::uint32_t>(block.size())) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>((done + i) >> 8);
        }
        out.write(block.data(), static_cast<std::streamsize>(
                                    std::min<std::size_t>(block.size(), samples - done)));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvel_savewait FOLDER WAVE_BYTES WAIT_SECONDS\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path folder = argv[1];
    const auto wavebytes = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const std::filesystem::path wave = folder / "bench.wav";
    writewave(wave, wavebytes);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the window exists.
    std::ofstream(folder / "conv.bat") << "sleep " << argv[3] << "; rm -f tempdisk.dat\n";

    MainWindow form(folder);
    form.setfilepicker([&](QWidget*, const QString&, const QString&, QString*) {
        return QStringList{QString::fromStdString(wave.string())};
    });
    // Browse is clicked before the clock starts, which keeps the time of this click out of
    // save_ms.
    form.findChild<QPushButton*>("browseButton")->click();
    bool converted = false;

    QElapsedTimer clock;
    clock.start();
    form.findChild<QPushButton*>("saveButton")->click();
    const double savems = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::connect(form.findChild<ScriptHandOver*>(), &ScriptHandOver::finished,
                     [&](ScriptHandOver::Outcome outcome, const QString&) {
                         // The result is stored before quitting because it is read once exec has
                         // returned.
                         converted = outcome == ScriptHandOver::Outcome::Converted;
                         QApplication::quit();
                     });
    // Both baselines are taken after the Save click, so the share covers the wait alone: 0.05 CPU
    // seconds over a 10-second wait print as 0.0050.
    const double cpustart = cpuseconds();
    clock.restart();
    QApplication::exec();
    const double waitseconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double waitcpu = cpuseconds() - cpustart;

    std::printf("save_ms %.1f\nwait_s %.2f\nwait_cpu_share %.4f\npeak_kb %ld\nconverted %d\n",
                savems, waitseconds, waitcpu / waitseconds, peakkilobytes(), converted ? 1 : 0);
    return converted ? 0 : 1;
}
