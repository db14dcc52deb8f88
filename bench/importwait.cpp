// Measures the window's import of a recording on the offscreen platform: how long Browse takes
// until the scan of the converted wave is shown, and the longest the event loop went without
// running a 10 ms timer meanwhile.
//   korvel_importwait RECORDING
#include "korvel/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int TICK_MILLISECONDS = 10;
}

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_importwait RECORDING\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString recording = QString::fromLocal8Bit(argv[1]);
    MainWindow form(QDir::tempPath().toStdString());
    form.setfilepicker(
        [&](QWidget*, const QString&, const QString&, QString*) { return QStringList{recording}; });
    form.show();
    auto* list = form.findChild<QListWidget*>("reportList");

    QElapsedTimer clock;
    QElapsedTimer sincetick;
    qint64 longestgap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestgap = std::max(longestgap, sincetick.restart());
        if (list->count() > 0 && list->item(list->count() - 1)->text().startsWith("Total size")) {
            QApplication::quit();
        }
    });
    QTimer::singleShot(0, [&] {
        ticks.start(TICK_MILLISECONDS);
        clock.start();
        sincetick.start();
        form.findChild<QPushButton*>("browseButton")->click();
    });
    QApplication::exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("import_s %.3f\nlongest_gap_ms %lld\n", seconds,
                static_cast<long long>(longestgap));
    return list->item(list->count() - 1)->text().startsWith("Total size") ? 0 : 1;
}
