// The korvel that the setup program installed into Program Files: it works in
// %LOCALAPPDATA%\korvel with a copy of the installed script template, never in its program
// folder, and a Save there goes through that script and the installed zavsplit.exe. Run by
// scripts/windows.sh in the Wine prefix it installed into, which names the program folder in
// KORVEL_INSTALLED.
#include "korvel/mainwindow.h"
#include "korvel/qtpath.h"
#include "korvel/workfolder.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {
constexpr int HANDOVER_MILLISECONDS = 120000;
}

class InstalledTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private slots:
    void worksInTheUsersFolderThroughTheInstalledScript() {
        const QString installed = qEnvironmentVariable("KORVEL_INSTALLED");
        if (installed.isEmpty()) {
            QSKIP("no installed korvel named in KORVEL_INSTALLED");
        }
        const std::filesystem::path programdir = pathfromqt(installed);
        const auto environment = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        };
        const WorkFolder work =
            findworkfolder(programdir, programdir / "template" / "conv.bat", environment);
        QVERIFY2(!work.problem, work.problem ? qPrintable(*work.problem) : "");
        QCOMPARE(work.path, pathfromqt(qEnvironmentVariable("LOCALAPPDATA")) /
                                std::filesystem::path("korvel"));
        QVERIFY(std::filesystem::exists(work.path / "conv.bat"));
        // The installed korvel puts its own folder on the PATH for the script's zavsplit.exe.
        qputenv("PATH", (installed + ";" + qEnvironmentVariable("PATH")).toLocal8Bit());

        QTemporaryDir dir;
        const std::filesystem::path wave = pathfromqt(dir.path()) / "recording.wav";
        testing_support::writebytes(
            wave, testing_support::makewave(testing_support::randombytes(30000, 5), 11025));
        openwindow(work.path);
        form->openrecordings({QString::fromStdU16String(wave.u16string())});
        click("saveButton");
        QTRY_VERIFY_WITH_TIMEOUT(messages().contains("Ok, converted!"), HANDOVER_MILLISECONDS);
        QVERIFY(!std::filesystem::exists(work.path / "tempdisk.dat"));
        for (const char* half : {"disk1_1", "disk1_2"}) {
            QVERIFY2(std::filesystem::exists(work.path / "result" / half / "ZAV_DISK.$8"), half);
        }
    }
};

QTEST_MAIN(InstalledTest)
#include "installed_test.moc"
