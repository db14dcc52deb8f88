// The strip under a real X server, dragged across by the X pointer itself (xdotool moves it and
// presses its button): the selection the mouse events of the test suites make is the one a
// person makes.
#include "korvel/recordingstrip.h"
#include "recordings.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QProcess>
#include <QtTest>

class RealPointerTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempDir> dir;

    // Runs xdotool with arguments while the window's event loop goes on.
    bool xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.start("xdotool", arguments);
        if (!tool.waitForStarted()) {
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (tool.state() != QProcess::NotRunning && clock.elapsed() < 10000) {
            QTest::qWait(20);
        }
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        }
        dir = std::make_unique<testing_support::TempDir>();
        openwindow(dir->path());
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void aDragByTheRealPointerSelects() {
        const auto file = dir->path() / "minute.wav";
        testing_support::noisewave(file, 11025 * 60, 11025);
        browse(file);
        QCOMPARE(lastmessage(), QString("Total size: 1 ZAV-disks"));
        auto* strip = child<RecordingStrip>("recordingStrip");
        form->activateWindow();
        const QPoint from = strip->mapToGlobal(QPoint(17, 20));
        const QPoint to = strip->mapToGlobal(QPoint(272, 20));
        QVERIFY(
            xdotool({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()),
                     "mousedown", "1", "mousemove", "--sync", QString::number(from.x() + 60),
                     QString::number(from.y()), "mousemove", "--sync", QString::number(to.x()),
                     QString::number(to.y()), "mouseup", "1"}));
        QTRY_VERIFY(strip->selection().has_value());
        QTRY_COMPARE(lastmessage(), QString("00:03 to 00:56 selected: 0:52, 1 disk at 11,025 Hz"));
        if (const QByteArray shot = qgetenv("KORVEL_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(form->grab().save(QString::fromLocal8Bit(shot)));
        }
    }

    void cleanupTestCase() { form.reset(); }
};

QTEST_MAIN(RealPointerTest)
#include "realpointer_test.moc"
