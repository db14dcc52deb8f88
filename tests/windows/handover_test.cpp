// The window's hand-over on Windows, as a person meets it from an unpacked zip: Save writes the
// transfer file, cmd runs the shipped conv.bat in the work folder, zavsplit.exe writes result\,
// and the list ends with "Ok, converted!"; without conv.bat, "Converter not found!". The work
// folder and the wave both sit in folders named in Cyrillic. A cmd.exe planted in the current
// folder or beside the program is never the one that runs.
#include "korvel/mainwindow.h"
#include "korvel/qtpath.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

constexpr int RATE = 11025;
constexpr std::size_t SAMPLES = 30000;
constexpr int HANDOVER_MILLISECONDS = 120000; // cmd and zavsplit.exe start slowly under Wine

} // namespace

class WindowsHandOverTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::filesystem::path work;
    std::filesystem::path wave;

    void browseandsave() {
        browse(wave);
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        click("saveButton");
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        const std::filesystem::path root = pathfromqt(dir.path());
        work = root / std::filesystem::path(u8"Программа");
        wave = root / std::filesystem::path(u8"Запись") / std::filesystem::path(u8"café.wav");
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(wave.parent_path());
        testing_support::writebytes(
            wave, testing_support::makewave(testing_support::randombytes(SAMPLES, 7), RATE));
        const std::filesystem::path bin = KORVEL_BIN_DIR;
        std::filesystem::copy_file(bin / "conv.bat", work / "conv.bat");
        std::filesystem::copy_file(bin / "zavsplit.exe", work / "zavsplit.exe");
        openwindow(work);
    }

    void savesThroughTheShippedScript() {
        browseandsave();
        QTRY_VERIFY_WITH_TIMEOUT(messages().contains("Ok, converted!"), HANDOVER_MILLISECONDS);
        QVERIFY(!std::filesystem::exists(work / "tempdisk.dat"));
        // The work folder came from Qt with forward slashes; a person reads backslashes.
        const QString result =
            QDir::toNativeSeparators(QString::fromStdU16String((work / "result").u16string()));
        QCOMPARE(messages().last(), "Result in " + result);
        QVERIFY(!result.contains('/'));
        for (const char* half : {"disk1_1", "disk1_2"}) {
            for (int file = 1; file <= 8; ++file) {
                const auto hobeta = work / "result" / half / ("ZAV_DISK.$" + std::to_string(file));
                QVERIFY2(std::filesystem::exists(hobeta), hobeta.string().c_str());
            }
            std::filesystem::path image = work / "result" / half;
            image += ".trd";
            QCOMPARE(std::filesystem::file_size(image), std::uintmax_t{655360});
        }
    }

    void aPlantedCommandInterpreterIsNeverRun() {
        const std::filesystem::path planted =
            std::filesystem::path(KORVEL_BIN_DIR) / "plantedcmd.exe";
        const std::filesystem::path current = pathfromqt(dir.path()) / "Downloads";
        const std::filesystem::path besideprogram =
            pathfromqt(QCoreApplication::applicationDirPath()) / "cmd.exe";
        std::filesystem::create_directories(current);
        std::filesystem::copy_file(planted, current / "cmd.exe");
        std::filesystem::copy_file(planted, besideprogram,
                                   std::filesystem::copy_options::overwrite_existing);
        const QString before = QDir::currentPath();
        QDir::setCurrent(QString::fromStdU16String(current.u16string()));
        std::filesystem::remove_all(work / "result");
        browseandsave();
        const bool converted =
            QTest::qWaitFor([this] { return messages().last() != "Please wait, converting..."; },
                            HANDOVER_MILLISECONDS);
        QDir::setCurrent(before);
        std::filesystem::remove(besideprogram);
        QVERIFY(converted);
        QVERIFY2(messages().contains("Ok, converted!"), qPrintable(messages().join('\n')));
        for (const auto& folder : {work, current, besideprogram.parent_path()}) {
            QVERIFY2(!std::filesystem::exists(folder / "planted-cmd-ran"), folder.string().c_str());
        }
        QVERIFY(std::filesystem::exists(work / "result" / "disk1_2" / "ZAV_DISK.$8"));
    }

    // Save all through the same script: every disk in turn, one summary line.
    void saveAllThroughTheShippedScript() {
        const std::filesystem::path longer = wave.parent_path() / "two disks.wav";
        testing_support::writebytes(
            longer,
            testing_support::makewave(testing_support::randombytes(819200 + 4000, 8), RATE));
        form->openrecordings({QString::fromStdU16String(longer.u16string())});
        QCOMPARE(messages().last(), QString("Total size: 2 ZAV-disks"));
        std::filesystem::remove_all(work / "result");
        click("saveAllButton");
        QTRY_VERIFY_WITH_TIMEOUT(messages().contains("2 disks converted"),
                                 2 * HANDOVER_MILLISECONDS);
        QVERIFY(messages().contains("Disk 2 of 2: please wait, converting..."));
        for (const char* half : {"disk1_1", "disk1_2", "disk2_1", "disk2_2"}) {
            QVERIFY2(std::filesystem::exists(work / "result" / half / "ZAV_DISK.$8"), half);
        }
    }

    void aMissingScriptIsReported() {
        std::filesystem::remove(work / "conv.bat");
        browseandsave();
        QTRY_COMPARE(messages().last(), QString("Converter not found!"));
        QCOMPARE(messages().at(messages().size() - 2), QString("Please wait, converting..."));
    }

    void cleanupTestCase() { form.reset(); }
};

QTEST_MAIN(WindowsHandOverTest)
#include "handover_test.moc"
