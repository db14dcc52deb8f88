// The korvel window, driven as a user would: Browse, the selector, Enter and Escape, Save and
// the hand-over to the converter script.
#include "korvel/mainwindow.h"
#include "korvel/recordingstrip.h"
#include "korvel/soundchoice.h"
#include "korvel/startoptions.h"
#include "korvel/updown.h"
#include "programrun.h"
#include "recordings.h"
#include "resultreader.h"
#include "testfiles.h"
#include "windowdriver.h"
#include "zav/audio/limits.h"
#include "zav/format/diskheader.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <sndfile.h>

#include <fstream>
#include <functional>
#include <memory>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

using testing_support::Bytes;
using testing_support::qpath;
using testing_support::TempDir;

namespace {

constexpr int DISK = 819200;

#ifdef _WIN32
constexpr const char* TEMPORARY_FOLDER_VARIABLE = "TMP";
#else
constexpr const char* TEMPORARY_FOLDER_VARIABLE = "TMPDIR";
#endif
const std::string ZAVSPLIT = testing_support::programfile("zavsplit");

// Points the temporary folder of this process somewhere else while it lives.
class TemporaryFolderOf {
public:
    explicit TemporaryFolderOf(const std::filesystem::path& folder)
        : wasset_(qEnvironmentVariableIsSet(TEMPORARY_FOLDER_VARIABLE)),
          saved_(qEnvironmentVariable(TEMPORARY_FOLDER_VARIABLE)) {
        qputenv(TEMPORARY_FOLDER_VARIABLE, qpath(folder).toLocal8Bit());
    }
    ~TemporaryFolderOf() {
        if (wasset_) {
            qputenv(TEMPORARY_FOLDER_VARIABLE, saved_.toLocal8Bit());
        } else {
            qunsetenv(TEMPORARY_FOLDER_VARIABLE);
        }
    }
    TemporaryFolderOf(const TemporaryFolderOf&) = delete;
    TemporaryFolderOf& operator=(const TemporaryFolderOf&) = delete;

private:
    bool wasset_;
    QString saved_;
};

int linecount(const std::filesystem::path& file) {
    std::ifstream in(file);
    return static_cast<int>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// A converter stand-in: its steps as a shell script and, where the test has them, as a batch
// file for Windows' cmd.
struct StandIn {
    std::string posix;
    std::string batch{};
};
const StandIn DELETES{"rm -f tempdisk.dat", "del tempdisk.dat"};
const StandIn MARKS_AND_DELETES{"touch started; rm -f tempdisk.dat",
                                "type nul > started\r\ndel tempdisk.dat"};

// Writes the stand-in as conv.bat; false when it has no form for this platform.
bool writescript(const std::filesystem::path& workdir, const StandIn& script) {
    std::ofstream out(workdir / "conv.bat", std::ios::binary);
    if (testing_support::posixshell()) {
        out << "#!/bin/sh\n" << script.posix << "\n";
    } else if (!script.batch.empty()) {
        out << "@echo off\r\n" << script.batch << "\r\n";
    }
    return out.tellp() > 0;
}

// Writes the stand-in, or skips a test whose stand-in is a shell script only.
#define WRITE_SCRIPT(workdir, ...)                                                                 \
    do {                                                                                           \
        if (!writescript(workdir, StandIn{__VA_ARGS__})) {                                         \
            QSKIP("POSIX only: the converter stand-in is a shell script");                         \
        }                                                                                          \
    } while (false)

// On Windows the script's own lines go to its console, not to the window's list.
QStringList fromthewindow(QStringList lines) {
    if (!testing_support::posixshell()) {
        lines.removeIf([](const QString& line) {
            return !line.startsWith("Please wait") && !line.startsWith("Ok, converted") &&
                   !line.startsWith("Converter ") && !line.startsWith("Result in ");
        });
    }
    return lines;
}

// Without the notes of a round's wait for a run that goes on after removing the transfer file: a
// busy machine may be a second late in ending even a script that ends right after it.
QStringList withoutwaits(QStringList lines) {
    lines.removeIf(
        [](const QString& line) { return line.endsWith("waiting for the converter to finish"); });
    return lines;
}

} // namespace

class WindowTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private:
    std::unique_ptr<TempDir> dir;

    std::filesystem::path wave(std::size_t samples) {
        const auto file = dir->path() / ("wave" + std::to_string(samples) + ".wav");
        if (!std::filesystem::exists(file)) {
            testing_support::noisewave(file, samples, 11025);
        }
        return file;
    }
    // A wave of size sample bytes that takes no room: its samples are a hole of zero bytes.
    std::filesystem::path sparsewave(const std::string& name, std::uint32_t size) {
        const auto file = dir->path() / name;
        Bytes bytes = testing_support::makewave(Bytes(2, 7), 11025);
        for (int i = 0; i < 4; ++i) {
            bytes[40 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
        testing_support::writebytes(file, bytes);
        std::filesystem::resize_file(file, 44 + std::uintmax_t{size});
        return file;
    }

private slots:
    void init() {
        dir = std::make_unique<TempDir>();
        std::filesystem::create_directory(dir->path() / "program");
        openwindow(dir->path() / "program");
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
    }

    void cleanup() {
        form.reset();
        dir.reset();
    }

    void startsEmptyWithTheDefaultTexts() {
        QCOMPARE(form->windowTitle(), QString(".wav to ZAV-disk converter"));
        // The form's 289 x 361, and a row below for the floppies of the hardware.
        QCOMPARE(form->size(), QSize(289, 386));
        QCOMPARE(child<QLineEdit>("trackNameField")->text(), QString("TRACK:"));
        QCOMPARE(child<QLineEdit>("trackNameField")->maxLength(), 32);
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString("TIME: 00:00"));
        QCOMPARE(child<QLineEdit>("timeField")->maxLength(), 11);
        QCOMPARE(child<QLineEdit>("rateField")->text(), QString("11025"));
        QCOMPARE(child<QLineEdit>("rateField")->maxLength(), 5);
        QVERIFY(messages().isEmpty());
        // Before any wave the selector's range is 0 to 0: the arrows change nothing.
        clickarrow(true);
        QCOMPARE(child<UpDown>("diskSelector")->position(), 0);
        QCOMPARE(infobox(), QString());
    }

    void browseReportsTheScan_data() {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QStringList>("report");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("info");
        QTest::newRow("two disks")
            << 1000000
            << QStringList{"Wave length: 1000000 bytes", "Wave rate: 11025 Hz", "Wave time: 01:30",
                           "Total size: 2 ZAV-disks"}
            << "TIME: 01:30"
            << "Disk 1 of 2\nTracks: 80";
        QTest::newRow("one track") << 10240
                                   << QStringList{"Wave length: 10240 bytes", "Wave rate: 11025 Hz",
                                                  "Wave time: 00:00", "Total size: 1 ZAV-disks"}
                                   << "TIME: 00:00"
                                   << "Disk 1 of 1\nTracks: 1";
    }

    void browseReportsTheScan() {
        QFETCH(int, samples);
        QFETCH(QStringList, report);
        QFETCH(QString, time);
        QFETCH(QString, info);
        const auto file = wave(static_cast<std::size_t>(samples));
        browse(file);
        QCOMPARE(messages(), QStringList{"Opening " + qpath(file)} + report);
        QCOMPARE(child<QLineEdit>("sourceField")->text(), qpath(file));
        QCOMPARE(child<QLineEdit>("timeField")->text(), time);
        QCOMPARE(child<QLineEdit>("rateField")->text(), QString("11025"));
        QCOMPARE(infobox(), info);
        QCOMPARE(child<QListWidget>("reportList")->currentRow(), -1);
    }

    void browseStartsAtTheLastFileAndFilter() {
        QStringList starts;
        QStringList filters;
        form->setfilepicker(
            [&](QWidget*, const QString& start, const QString& filter, QString* selected) {
                starts << start;
                filters << filter << *selected;
                *selected = "All files (*)";
                return picked.isEmpty() ? QStringList{} : QStringList{picked};
            });
        // A folder with letters outside ASCII, as many users' are.
        const auto folder = dir->path() / "Wellen \xC3\xA4\xC3\xB6\xC3\xBC";
        std::filesystem::create_directory(folder);
        const auto file = folder / "b\xC3\xA4nd.wav";
        std::filesystem::copy_file(wave(10240), file);
        browse(file);
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        QCOMPARE(child<QLineEdit>("sourceField")->text(), QString::fromUtf8(file.string()));
        browse(file);
        QCOMPARE(starts, (QStringList{"", QString::fromUtf8(file.string())}));
        const QString all = MainWindow::WAVE_FILTER;
        QCOMPARE(filters, (QStringList{all, "", all, "All files (*)"}));
        WRITE_SCRIPT(dir->path() / "program", DELETES);
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
    }

    // A file that opens to nothing says why in one line after the "Opening " line: too short to
    // be a recording; "Incorrect wave file!" for what looks like a wave; else the decoder's
    // reason. Save and Play stay disabled.
    void browseOfFilesThatAreNotWaves_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("said");
        const QString tooshort = "%1: the file is too short to be a recording";
        QTest::newRow("shorter than a header") << "short.wav" << 255 << tooshort;
        QTest::newRow("a failed download") << "song.ogg" << 17 << tooshort;
        QTest::newRow("named a wave") << "junk.wav" << 1000 << "Incorrect wave file!";
        QTest::newRow("neither") << "junk.ogg" << 200000 << "%1: Format not recognised.";
    }

    void browseOfFilesThatAreNotWaves() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, said);
        const auto file = dir->path() / name.toStdString();
        Bytes junk(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < junk.size(); ++i) {
            junk[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 'R' : (i * 7919) % 251);
        }
        testing_support::writebytes(file, junk);
        browse(file);
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(messages(), (QStringList{"Opening " + qpath(file),
                                          said.contains("%1") ? said.arg(qpath(file)) : said}));
        for (const char* button : {"saveButton", "playButton", "saveAllButton"}) {
            QVERIFY2(!child<QPushButton>(button)->isEnabled(), button);
        }
    }

    // A cancelled Browse changes nothing: the open recording stays, and its Save acts; an open
    // album keeps its rows as the person left them.
    void cancelledBrowseChangesNothing() {
        const auto file = wave(10240);
        browse(file);
        const QStringList before = messages();
        picked.clear();
        QTest::mouseClick(child<QPushButton>("browseButton"), Qt::LeftButton);
        QCOMPARE(messages(), before);
        QCOMPARE(child<QLineEdit>("sourceField")->text(), qpath(file));
        QCOMPARE(infobox(), QString("Disk 1 of 1\nTracks: 1"));
        WRITE_SCRIPT(dir->path() / "program", DELETES);
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));

        form->openrecordings({qpath(wave(10240)), qpath(wave(20480))});
        auto* list = child<QTreeWidget>("albumList");
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        list->topLevelItem(1)->setText(0, "Renamed");
        QTest::mouseClick(child<QPushButton>("browseButton"), Qt::LeftButton);
        QVERIFY(list->isVisible());
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(0), QString("Renamed"));
        QVERIFY(child<QPushButton>("saveAllButton")->isEnabled());
    }

    // With nothing open, a control that cannot act is disabled, never silent.
    void controlsThatCannotActAreDisabled() {
        const char* needing[] = {"saveButton", "playButton", "saveAllButton", "gotekButton",
                                 "greaseweazleButton"};
        for (const char* button : needing) {
            QVERIFY2(!child<QPushButton>(button)->isEnabled(), button);
        }
        browse(wave(10240));
        for (const char* button : needing) {
            QVERIFY2(child<QPushButton>(button)->isEnabled(), button);
        }
    }

    void arrowsMoveTheSelectorWithoutWrapping() {
        browse(wave(2 * DISK + 5000));
        QSignalSpy clicks(child<UpDown>("diskSelector"), &UpDown::clicked);
        clickarrow(false);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(infobox(), QString("Disk 1 of 3\nTracks: 80"));
        clickarrow(true);
        clickarrow(true);
        QCOMPARE(infobox(), QString("Disk 3 of 3\nTracks: 1"));
        clickarrow(true);
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(child<UpDown>("diskSelector")->position(), 3);
        clickarrow(false);
        QCOMPARE(infobox(), QString("Disk 2 of 3\nTracks: 80"));
    }

    void anEmptyWaveLetsTheUpArrowReachDiskZero() {
        const auto empty = dir->path() / "empty.wav";
        Bytes bytes = testing_support::makewave({}, 11025);
        bytes.resize(300, 0); // the header window needs 256 bytes
        testing_support::writebytes(empty, bytes);
        browse(empty);
        QCOMPARE(messages().last(), QString("Total size: 0 ZAV-disks"));
        clickarrow(true);
        QCOMPARE(child<UpDown>("diskSelector")->position(), 0);
        QCOMPARE(infobox(), QString("Disk 0 of 0\nTracks: 0"));
        clickarrow(true);
        QCOMPARE(child<UpDown>("diskSelector")->position(), 0);
        clickarrow(false);
        QCOMPARE(child<UpDown>("diskSelector")->position(), 1);
    }

    void enterPressesBrowseOrTheFocusedSave() {
        WRITE_SCRIPT(dir->path() / "program", DELETES);
        picked = qpath(wave(10240));
        child<QLineEdit>("trackNameField")->setFocus();
        QTest::keyClick(child<QLineEdit>("trackNameField"), Qt::Key_Return);
        QCOMPARE(picks, 1);
        QCOMPARE(messages().size(), 5);

        child<QPushButton>("saveButton")->setFocus();
        QTest::keyClick(child<QPushButton>("saveButton"), Qt::Key_Return);
        QCOMPARE(picks, 1);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
    }

    void escapeDoesNotCloseTheWindow() {
        QTest::keyClick(child<QLineEdit>("trackNameField"), Qt::Key_Escape);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
    }

    void aMissingFileShowsTheErrorBoxAndKeepsTheLines() {
        const auto missing = dir->path() / "missing.wav";
        const auto seen = answererrorbox();
        browse(missing);
        QCOMPARE(
            *seen,
            (QStringList{"KORVEL", "Cannot open " + qpath(missing) + ": No such file or directory",
                         "1", "1"}));
        QCOMPARE(messages(), QStringList{"Opening " + qpath(missing)});
        // Still usable.
        browse(wave(10240));
        QCOMPARE(messages().size(), 5);
    }

    void saveHandsOverToTheScript_data() {
        QTest::addColumn<QString>("posix");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QStringList>("ending");
        QTest::newRow("deletes at once")
            << "rm -f tempdisk.dat"
            << "del tempdisk.dat" << QStringList{"Please wait, converting...", "Ok, converted!"};
        QTest::newRow("deletes later")
            << "sleep 0.3; rm -f tempdisk.dat"
            << "" << QStringList{"Please wait, converting...", "Ok, converted!"};
        QTest::newRow("missing") << ""
                                 << ""
                                 << QStringList{"Please wait, converting...",
                                                "Converter not found!"};
        QTest::newRow("fails")
            << "echo 'zavsplit: Cannot create result: No space left on device'; exit 1"
            << "echo zavsplit: Cannot create result: No space left on device\r\nexit /b 1"
            << QStringList{"Please wait, converting...",
                           "zavsplit: Cannot create result: No space left on device",
                           "Converter failed!"};
        // The run is the script and its jobs: it has failed only once the last of them is over.
        QTest::newRow("job fails later")
            << "( sleep 0.5; echo 'job over' ) &"
            << "" << QStringList{"Please wait, converting...", "job over", "Converter failed!"};
    }

    void saveHandsOverToTheScript() {
        QFETCH(QString, posix);
        QFETCH(QString, batch);
        QFETCH(QStringList, ending);
        const auto program = dir->path() / "program";
        if (!posix.isEmpty()) {
            WRITE_SCRIPT(program, posix.toStdString(), batch.toStdString());
        }
        browse(wave(10240));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(messages().mid(5), fromthewindow(ending));
        QVERIFY(child<QPushButton>("browseButton")->isEnabled());
        QVERIFY(child<QPushButton>("saveButton")->isEnabled());
        QCOMPARE(std::filesystem::exists(program / "tempdisk.dat"),
                 !ending.endsWith("Ok, converted!"));
    }

    // The script is the user's own: it may remove the transfer file and then go on working.
    // Every Save waits for its own run, and no run is ever stopped by korvel.
    void aScriptThatGoesOnAfterTheTransferFileIsLeftToFinish() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "echo run >> starts; rm -f tempdisk.dat; sleep 1; echo run >> ends");
        browse(wave(10240));
        auto* save = child<QPushButton>("saveButton");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(messages().size(), 9);
        QCOMPARE(messages().mid(5), (QStringList{"Please wait, converting...", "Ok, converted!",
                                                 "Please wait, converting...", "Ok, converted!"}));
        QCOMPARE(linecount(program / "starts"), 2);
        QVERIFY(!std::filesystem::exists(program / "tempdisk.dat"));

        // The runs end after the window has reported them (on a busy machine the second may end
        // as soon as the first): nothing more is reported.
        QTRY_VERIFY_WITH_TIMEOUT(linecount(program / "ends") >= 1, 5000);
        QTest::qWait(100);
        QCOMPARE(messages().size(), 9);
        // Closing the window leaves a run still going to finish: both end, neither is stopped.
        form.reset();
        QTRY_COMPARE_WITH_TIMEOUT(linecount(program / "ends"), 2, 5000);
    }

    // A script may hand its work to a background job and return at once: korvel waits for the
    // job, so the next Save cannot replace a transfer file that nobody has read yet.
    void aScriptsBackgroundJobIsWaitedFor() {
        const auto program = dir->path() / "program";
        std::filesystem::copy_file(std::filesystem::path(KORVEL_BIN_DIR) / ZAVSPLIT,
                                   program / ZAVSPLIT);
        WRITE_SCRIPT(program, "( sleep 1; ./zavsplit --trd && rm -f tempdisk.dat ) &");
        browse(wave(DISK + 10240));
        auto* save = child<QPushButton>("saveButton");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), "Result in " + qpath(program / "result"),
                                  10000);
        clickarrow(true);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages().size(), 11, 10000);
        QCOMPARE(messages().mid(5), (QStringList{"Please wait, converting...", "Ok, converted!",
                                                 "Result in " + qpath(program / "result"),
                                                 "Please wait, converting...", "Ok, converted!",
                                                 "Result in " + qpath(program / "result")}));
        for (const char* half : {"disk1_1", "disk1_2", "disk2_1", "disk2_2"}) {
            QVERIFY2(std::filesystem::exists(program / "result" / half / "ZAV_DISK.$8"), half);
        }
    }

    // An executable script is run as a program, so its "#!" line picks the interpreter; one
    // without the execute bit is read by /bin/sh.
    void theScriptsOwnInterpreterRunsIt_data() {
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("last");
        QTest::newRow("executable") << true << "Ok, converted!";
        QTest::newRow("not executable") << false << "Converter failed!";
    }
    void theScriptsOwnInterpreterRunsIt() {
        QFETCH(bool, executable);
        QFETCH(QString, last);
        if (!testing_support::posixshell()) {
            QSKIP("POSIX only: the execute bit and a script's interpreter line");
        }
        const auto script = dir->path() / "program" / "conv.bat";
        std::ofstream(script) << "#!/bin/bash\nset -o pipefail\nwords=(a b)\n"
                                 "[[ ${words[1]} == b ]] && rm -f tempdisk.dat\n";
        if (executable) {
            std::filesystem::permissions(script, std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::add);
        }
        browse(wave(10240));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(messages().last(), last);
    }

    void enterSavesAgainAfterTheWait() {
        WRITE_SCRIPT(dir->path() / "program", DELETES);
        browse(wave(10240));
        auto* save = child<QPushButton>("saveButton");
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
        QCOMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(messages().count("Ok, converted!"), 2);
        QCOMPARE(picks, 1);
    }

    // A whole evening at 11,025 Hz fills more disks than a disk header can number.
    void disksPastTheLastNumberAreNotSaved() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, DELETES);
        browse(sparsewave("evening.wav", 256u * DISK + 1));
        QCOMPARE(messages().last(), QString("Total size: 257 ZAV-disks"));
        auto* selector = child<UpDown>("diskSelector");
        for (int i = 0; i < 256; ++i) {
            QTest::keyClick(selector, Qt::Key_Up);
        }
        QCOMPARE(infobox(), QString("Disk 257 of 257\nTracks: 1"));

        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(messages().last(),
                 QString("Disk 257 not saved: a ZAV disk header numbers disks 1 to 256 only"));
        QVERIFY(!std::filesystem::exists(program / "tempdisk.dat"));
        QVERIFY(!messages().contains("Please wait, converting..."));

        QTest::keyClick(selector, Qt::Key_Down);
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
    }

    void theWaitDisablesControlsAndDefersClosing() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "sleep 0.5; rm -f tempdisk.dat");
        browse(wave(10240));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QVERIFY(!child<QPushButton>("browseButton")->isEnabled());
        QVERIFY(!child<QPushButton>("saveButton")->isEnabled());
        QVERIFY(!child<UpDown>("diskSelector")->isEnabled());
        form->close();
        QVERIFY(form->isVisible());
        QCOMPARE(messages().last(), QString("Closing once the converter has finished"));
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(messages().last(), QString("Ok, converted!"));
    }

    // A close asked for during a Save whose script then fails is called off: the failure stays
    // on the list to be read.
    void aFailureCallsOffTheClose() {
        WRITE_SCRIPT(dir->path() / "program", "sleep 0.3; echo broken; exit 1",
                     "ping -n 2 127.0.0.1 > nul\r\nexit 1");
        browse(wave(10240));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        form->close();
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), QString("Converter failed!"), 10000);
        QVERIFY(form->isVisible());
        QVERIFY(messages().contains("Closing once the converter has finished"));
        QVERIFY(child<QPushButton>("saveButton")->isEnabled());
        form->close(); // a close asked for afterwards closes
        QVERIFY(!form->isVisible());
    }

    // Save reads the wave that was scanned, whatever the source field says by then.
    void saveReadsTheScannedWaveWhateverTheSourceFieldSays() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "cp tempdisk.dat kept.dat; rm -f tempdisk.dat",
                     "copy tempdisk.dat kept.dat >nul\r\ndel tempdisk.dat");
        const auto file = wave(10240);
        browse(file);
        const auto other = dir->path() / "other.wav";
        testing_support::writebytes(other, testing_support::makewave(Bytes(2000, 7), 8000));
        auto* source = child<QLineEdit>("sourceField");
        source->selectAll();
        QTest::keyClicks(source, qpath(other));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
        const Bytes wavebytes = testing_support::readbytes(file);
        const Bytes kept = testing_support::readbytes(program / "kept.dat");
        QCOMPARE(kept.size(), std::size_t{128 + DISK});
        QVERIFY(std::equal(wavebytes.begin() + 44, wavebytes.end(), kept.begin() + 128));
    }

    void aWaveDeletedOrShortenedAfterBrowseIsCaughtAtSave() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, MARKS_AND_DELETES);
        const auto file = dir->path() / "changing.wav";
        std::filesystem::copy_file(wave(DISK + 5000), file);
        browse(file);
        clickarrow(true);
        // The strip reads the wave for its picture; Windows lets no one change a file open.
        QTRY_VERIFY(child<RecordingStrip>("recordingStrip")->ready());

        std::filesystem::resize_file(file, 44 + DISK);
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(messages().last(), QString("Error reading file!"));

        std::filesystem::remove(file);
        const auto seen = answererrorbox();
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(seen->value(1), "Cannot open " + qpath(file) + ": No such file or directory");
        QVERIFY(!std::filesystem::exists(program / "started"));
        QVERIFY(!std::filesystem::exists(program / "tempdisk.dat"));
    }

    void aFullDiskAtSaveShowsTheErrorAndStartsNoConverter() {
#ifdef _WIN32
        QSKIP("POSIX only: a file-size limit");
#else
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, MARKS_AND_DELETES);
        browse(wave(10240));
        const auto seen = answererrorbox();
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            const rlimit small{100000, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
            QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        QCOMPARE(seen->value(1),
                 "Cannot write " + qpath(program / "tempdisk.dat") + ": File too large");
        QVERIFY(!std::filesystem::exists(program / "tempdisk.dat"));
        QTest::qWait(100);
        QVERIFY(!std::filesystem::exists(program / "started"));
        QVERIFY(!messages().contains("Please wait, converting..."));
#endif
    }

    // Anything libsndfile reads is converted on Browse into an 8-bit mono wave at the Rate
    // field's rate, then scanned as a wave would be.
    void browseConvertsOtherRecordings_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("ratefield");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("16-bit stereo FLAC")
            << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << "11025"
            << QStringList{"Converted from 44100 Hz stereo 16-bit FLAC to 11025 Hz 8-bit mono",
                           "Wave length: 33075 bytes", "Wave rate: 11025 Hz", "Wave time: 00:03",
                           "Total size: 1 ZAV-disks"};
        QTest::newRow("16-bit stereo WAV at the Rate field's rate")
            << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << "22050"
            << QStringList{"Converted from 44100 Hz stereo 16-bit WAV to 22050 Hz 8-bit mono",
                           "Wave length: 66150 bytes", "Wave rate: 22050 Hz", "Wave time: 00:03",
                           "Total size: 1 ZAV-disks"};
        QTest::newRow("MP3, a Rate field out of range")
            << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << "99"
            << QStringList{"Converted from 44100 Hz stereo MP3 to 44100 Hz 8-bit mono"};
    }

    void browseConvertsOtherRecordings() {
        QFETCH(int, format);
        QFETCH(QString, ratefield);
        QFETCH(QStringList, report);
        const auto file = dir->path() / "recording";
        testing_support::writerecording(file, {format, 44100, 2, 3.0});
        auto* rate = child<QLineEdit>("rateField");
        rate->setText(ratefield);
        browse(file);
        QTRY_COMPARE(messages().size(), 6);
        QCOMPARE(messages().first(), "Opening " + qpath(file));
        QCOMPARE(messages().mid(1, report.size()), report);
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        QVERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(infobox(), QString("Disk 1 of 1\nTracks: ") + infobox().split(' ').last());
        QCOMPARE(rate->text(), messages()[3].mid(11).chopped(3)); // "Wave rate: N Hz"
    }

    // A header that announces more than the file holds, or a rate no disk header holds, is
    // said in the window as zavconv says it.
    void headersThatSayMoreThanTheFileHolds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("8-bit wave short of its header")
            << "short"
            << QStringList{"Wave length: 900000 bytes", "Wave rate: 11025 Hz", "Wave time: 01:21",
                           "Total size: 2 ZAV-disks",
                           "@: its header announces 1000000 sample bytes, 100000 more "
                           "than the file holds; the disks hold the 900000 there are"};
        QTest::newRow("8-bit wave announcing three disks, holding one and a bit")
            << "announces"
            << QStringList{"Wave length: 820000 bytes", "Wave rate: 11025 Hz", "Wave time: 01:14",
                           "Total size: 2 ZAV-disks",
                           "@: its header announces 2457600 sample bytes, 1637600 more "
                           "than the file holds; the disks hold the 820000 there are"};
        QTest::newRow("8-bit wave at 96000 Hz")
            << "fast"
            << QStringList{"Converted from 96000 Hz mono 8-bit WAV to 11025 Hz 8-bit mono",
                           "Wave length: 11025 bytes", "Wave rate: 11025 Hz", "Wave time: 00:01",
                           "Total size: 1 ZAV-disks"};
        QTest::newRow("16-bit wave cut short")
            << "cut" << QStringList{"@: the recording is damaged: it ends after 00:01 of 00:03"};
    }

    void headersThatSayMoreThanTheFileHolds() {
        QFETCH(QString, kind);
        QFETCH(QStringList, report);
        const auto file = dir->path() / (kind.toStdString() + ".wav");
        if (kind == "short" || kind == "announces") {
            const bool three = kind == "announces";
            Bytes bytes = testing_support::makewave(
                testing_support::randombytes(three ? 820000 : 900000, 3), 11025);
            const std::uint32_t announced = three ? 3 * DISK : 1000000;
            for (int i = 0; i < 4; ++i) {
                bytes[40 + i] = static_cast<std::uint8_t>(announced >> (8 * i));
            }
            testing_support::writebytes(file, bytes);
        } else if (kind == "fast") {
            testing_support::writebytes(
                file, testing_support::makewave(testing_support::randombytes(96000, 3), 96000));
        } else {
            testing_support::writerecording(file,
                                            {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 3.0});
            const Bytes whole = testing_support::readbytes(file);
            testing_support::writebytes(file,
                                        Bytes(whole.begin(), whole.begin() + whole.size() / 2));
        }
        browse(file);
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        report.replaceInStrings("@", qpath(file));
        QCOMPARE(messages(), QStringList{"Opening " + qpath(file)} + report);
        if (kind == "announces") { // the last disk the bytes reach saves, padded
            WRITE_SCRIPT(dir->path() / "program", DELETES);
            clickarrow(true);
            QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
            QTRY_COMPARE(messages().last(), QString("Ok, converted!"));
        }
    }

    // Normalising (in the Sound dialog) a wave the import cannot read (an unknown format tag)
    // that the scan takes: the wave is taken as it stands, and a line says the level is not
    // changed.
    void aLevelThatCannotBeChangedIsSaid() {
        Bytes bytes = testing_support::makewave(testing_support::randombytes(30000, 13), 11025);
        bytes[20] = 0x5A; // the format tag
        bytes[21] = 0x5A;
        const auto file = dir->path() / "odd.wav";
        testing_support::writebytes(file, bytes);
        choosesound([](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("normaliseButton")->setChecked(true);
        });
        browse(file);
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(messages().mid(1, 4).last(), QString("Total size: 1 ZAV-disks"));
        QCOMPARE(messages().last(), qpath(file) + ": the level is not changed: the import cannot "
                                                  "read this wave's format, so its samples are "
                                                  "taken as they stand");
    }

    // The Sound dialog, by its controls' names: a choice imports the open recording again (an
    // 8-bit wave too), is remembered for the next start and shown when the dialog opens again;
    // Cancel changes nothing. Every control of the dialog has a name a screen reader says.
    // The dialog's controls take what zavconv's options take: one set of limits.
    void theSoundDialogTakesTheCommandLinesLimits() {
        choosesound([](QDialog& dialog) {
            const auto* trim = dialog.findChild<QDoubleSpinBox*>("trimField");
            QCOMPARE(trim->minimum(), zav::limits::QUIETEST_TRIM);
            QCOMPARE(trim->maximum(), zav::limits::LOUDEST_TRIM);
            QCOMPARE(dialog.findChild<QSpinBox*>("fitField")->maximum(),
                     zav::limits::MOST_FIT_DISKS);
            const auto* loudness = dialog.findChild<QDoubleSpinBox*>("loudnessField");
            QCOMPARE(loudness->minimum(), zav::limits::QUIETEST_LOUDNESS);
            QCOMPARE(loudness->maximum(), zav::limits::LOUDEST_LOUDNESS);
            QCOMPARE(dialog.findChild<QDoubleSpinBox*>("gainField")->maximum(),
                     zav::limits::LARGEST_GAIN_DB);
            QCOMPARE(dialog.findChild<QSpinBox*>("highpassField")->maximum(),
                     zav::limits::LARGEST_HIGHPASS);
        });
    }

    void theSoundDialogImportsAgainAndIsRemembered() {
        const auto file = wave(30000);
        browse(file);
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        QStringList unnamed;
        choosesound([&unnamed](QDialog& dialog) {
            for (QWidget* control : dialog.findChildren<QWidget*>()) {
                QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
                const QAccessible::Role role = node->role();
                const bool named = role != QAccessible::EditableText &&
                                   role != QAccessible::SpinBox && role != QAccessible::CheckBox &&
                                   role != QAccessible::RadioButton;
                if (!named && node->text(QAccessible::Name).trimmed().isEmpty()) {
                    unnamed << control->objectName();
                }
            }
            dialog.findChild<QCheckBox*>("noiseShapeBox")->setChecked(true);
            dialog.findChild<QRadioButton*>("loudnessButton")->setChecked(true);
        });
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        QTRY_COMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        QCOMPARE(messages().first(), "Opening " + qpath(file));
        QVERIFY(
            messages().contains("Converted from 11025 Hz mono 8-bit WAV to 11025 Hz 8-bit mono"));
        const QStringList lines = messages();
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [](const QString& line) {
                                 return line.startsWith("Loudness ") &&
                                        line.contains(" LUFS, brought to -16.0 LUFS with ");
                             }),
                 qPrintable(lines.join('\n')));
        const SoundChoice remembered = remembered_sound();
        QVERIFY(remembered.sound.noiseshape);
        QCOMPARE(remembered.level.loudness, std::optional<double>(-16));
        bool shown = false;
        choosesound([&shown](QDialog& dialog) {
            shown = dialog.findChild<QCheckBox*>("noiseShapeBox")->isChecked() &&
                    dialog.findChild<QRadioButton*>("loudnessButton")->isChecked();
        });
        QVERIFY(shown);
        const QStringList before = messages();
        QTimer::singleShot(50, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->findChild<QCheckBox*>("compressBox")->setChecked(true);
                dialog->reject();
            }
        });
        QTest::mouseClick(child<QPushButton>("soundButton"), Qt::LeftButton);
        QCOMPARE(messages(), before);
        QVERIFY(!remembered_sound().sound.compress);
    }

    // A Browse that chooses nothing in an empty window leaves it empty: a sound chosen
    // afterwards opens nothing.
    void aSoundChosenAfterAnEmptyBrowseOpensNothing() {
        picked.clear();
        click("browseButton");
        QCOMPARE(messages(), QStringList());
        choosesound(
            [](QDialog& dialog) { dialog.findChild<QCheckBox*>("compressBox")->setChecked(true); });
        QTest::qWait(100);
        QCOMPARE(messages(), QStringList());
    }

    // A recording that decodes only in part is one message line, and no disk is offered.
    void aDamagedRecordingIsRefused() {
        if (!testing_support::havelame()) {
            QSKIP("lame is not installed");
        }
        WRITE_SCRIPT(dir->path() / "program", MARKS_AND_DELETES);
        const auto file = dir->path() / "damaged.mp3";
        testing_support::writemp3(file, 20, "-b 128");
        testing_support::damage(file, 4000);
        browse(file);
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(messages().size(), 2);
        QVERIFY2(messages().last().startsWith(qpath(file) +
                                              ": the recording is damaged: unreadable data after "),
                 qPrintable(messages().last()));
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(messages().size(), 2);
        QVERIFY(!std::filesystem::exists(dir->path() / "program" / "started"));
    }

    // While a recording converts, the window stays alive but takes no Browse, Save or disk;
    // closing it stops the conversion and removes its temporary wave.
    void closingDuringAConversionStopsItAndLeavesNothing() {
        const auto temporary = dir->path() / "tmp";
        std::filesystem::create_directory(temporary);
        const TemporaryFolderOf guard(temporary);
        const auto file = dir->path() / "long.wav";
        testing_support::writerecording(file, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 120});
        picked = qpath(file);
        child<QPushButton>("browseButton")->click();
        QCOMPARE(messages().last(), QString("Converting... 0%"));
        QVERIFY(!child<QPushButton>("browseButton")->isEnabled());
        QVERIFY(!child<QPushButton>("saveButton")->isEnabled());
        QVERIFY(!child<UpDown>("diskSelector")->isEnabled());
        QTRY_VERIFY(!std::filesystem::is_empty(temporary));
        form->close();
        QVERIFY(!form->isVisible());
        QVERIFY(std::filesystem::is_empty(temporary));
    }

    // Closing in any phase of an import stops it within 100 ms: while it looks for the part (its
    // silence, on a long recording), in normalising's first pass, and in the import itself. The
    // progress line moves in each, the search taking the first half.
    void closingInAnyPhaseOfAnImportStopsAtOnce_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("the part's search") << 1 << 49;
        QTest::newRow("normalising's first pass") << 51 << 74;
        QTest::newRow("the import") << 76 << 99;
    }

    void closingInAnyPhaseOfAnImportStopsAtOnce() {
        QFETCH(int, from);
        QFETCH(int, to);
        const auto file = dir->path() / "long.flac";
        testing_support::writerecording(file, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 900});
        browse(file);
        QTRY_VERIFY_WITH_TIMEOUT(messages().last().startsWith("Total size:"), 60000);
        // Trim the silence, then normalise: a search, a first pass and the import, in turn.
        choosesound([](QDialog& dialog) {
            dialog.findChild<QCheckBox*>("trimBox")->setChecked(true);
            dialog.findChild<QRadioButton*>("normaliseButton")->setChecked(true);
        });
        const auto percent = [this] {
            const QString last = messages().last();
            return last.startsWith("Converting... ") ? last.mid(14).chopped(1).toInt() : -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(percent() >= from, 120000);
        QVERIFY2(percent() <= to, qPrintable(messages().last()));
        QElapsedTimer closing;
        closing.start();
        form->close();
        const qint64 took = closing.elapsed();
        std::printf("closed %lld ms after the close was asked, in %s\n",
                    static_cast<long long>(took), QTest::currentDataTag());
        QVERIFY(!form->isVisible());
        QVERIFY2(took < 100, qPrintable(QString::number(took)));
    }

    void aNewBrowseRemovesTheLastImport() {
        const auto temporary = dir->path() / "tmp";
        std::filesystem::create_directory(temporary);
        const TemporaryFolderOf guard(temporary);
        const auto file = dir->path() / "short.flac";
        testing_support::writerecording(file, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1});
        browse(file);
        QTRY_COMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        QVERIFY(!std::filesystem::is_empty(temporary));
        browse(wave(10240));
        QCOMPARE(messages().size(), 5);
        QVERIFY(std::filesystem::is_empty(temporary));
    }

    // As a user would: the shipped script and the real zavsplit in the program folder.
    void endToEndThroughTheShippedScript() {
        const auto program = dir->path() / "program";
        const std::filesystem::path bin = KORVEL_BIN_DIR;
        std::filesystem::copy_file(bin / "conv.bat", program / "conv.bat");
        std::filesystem::copy_file(bin / ZAVSPLIT, program / ZAVSPLIT);
        const auto file = wave(1000000);
        const Bytes wavebytes = testing_support::readbytes(file);
        const Bytes samples(wavebytes.begin() + 44, wavebytes.end());
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);

        browse(file);
        clickarrow(true);
        auto* name = child<QLineEdit>("trackNameField");
        name->selectAll();
        QTest::keyClicks(name, "Side B");
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), "Result in " + qpath(program / "result"),
                                  20000);
        QCOMPARE(messages().at(messages().size() - 2), QString("Ok, converted!"));
        QVERIFY(!std::filesystem::exists(program / "tempdisk.dat"));

        // The shipped script also makes a TR-DOS image of each half, beside its folder.
        for (const char* image : {"disk2_1.trd", "disk2_2.trd"}) {
            QCOMPARE(std::filesystem::file_size(program / "result" / image),
                     std::uintmax_t{655360});
        }
        const testing_support::ReadDisk disk =
            testing_support::readdiskfolders(program / "result", 2);
        const auto field = [&disk](std::size_t offset, std::size_t size) {
            return std::string(disk.header.begin() + static_cast<std::ptrdiff_t>(offset),
                               disk.header.begin() + static_cast<std::ptrdiff_t>(offset + size));
        };
        QCOMPARE(field(offsetof(zav::ZavHeader, signature), zav::SIGNATURE_BYTES),
                 std::string("ZAV format v1.0"));
        QCOMPARE(int(disk.header[offsetof(zav::ZavHeader, diskindex)]), 1);
        QCOMPARE(field(offsetof(zav::ZavHeader, name), zav::TRACK_NAME_BYTES),
                 "Side B" + std::string(26, ' '));
        QCOMPARE(field(offsetof(zav::ZavHeader, time), zav::TIME_BYTES),
                 std::string("TIME: 01:30"));
        const auto rate = disk.header.begin() + offsetof(zav::ZavHeader, ratelow);
        QCOMPARE(Bytes(rate, rate + 5), (Bytes{0x11, 0x2B, 80, 18, 255}));

        // Disk 2 holds samples 819,200 on, then copies of the last sample.
        const Bytes& block = disk.samples;
        QCOMPARE(block.size(), std::size_t{DISK});
        QVERIFY(std::equal(samples.begin() + DISK, samples.end(), block.begin()));
        QVERIFY(std::all_of(block.begin() + (1000000 - DISK), block.end(),
                            [&](std::uint8_t b) { return b == samples.back(); }));
        QVERIFY(testing_support::readbytes(file) == wavebytes); // the wave is never written
    }

    // The controls the window always had keep their places and sizes; what came later lies
    // below the message list, where the window has grown for it.
    void theLayoutKeepsTheFirstControlsWhereTheyWere() {
        const std::pair<const char*, QRect> places[] = {
            {"sourceField", {0, 16, 225, 17}},    {"browseButton", {232, 16, 57, 17}},
            {"trackNameField", {0, 56, 289, 17}}, {"timeField", {0, 96, 73, 17}},
            {"rateField", {80, 96, 65, 17}},      {"diskSelector", {160, 80, 16, 33}},
            {"diskInfoBox", {176, 80, 73, 33}},   {"saveButton", {248, 80, 41, 33}},
            {"reportList", {0, 120, 289, 169}}};
        for (const auto& [name, place] : places) {
            QCOMPARE(form->findChild<QWidget*>(name)->geometry(), place);
        }
        for (const char* later : {"recordingStrip", "soundButton", "playButton", "saveAllButton"}) {
            const QRect place = child<QWidget>(later)->geometry();
            QVERIFY2(place.top() > child<QListWidget>("reportList")->geometry().bottom(), later);
            QVERIFY2(place.bottom() < form->height() && place.right() < form->width(), later);
        }
    }

    // A screen reader hears a name for every control: the fields their labels, the arrows what
    // they do, the info box and the list what they are.
    void everyControlHasAName() {
        QStringList unnamed;
        QStringList names;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                const QString name = child->text(QAccessible::Name);
                const QAccessible::Role role = child->role();
                const bool control = role == QAccessible::EditableText ||
                                     role == QAccessible::PushButton || role == QAccessible::List ||
                                     role == QAccessible::StaticText ||
                                     role == QAccessible::Grouping || role == QAccessible::Client;
                if (control && child->object() != nullptr && child->object()->isWidgetType() &&
                    name.trimmed().isEmpty()) {
                    unnamed << child->object()->objectName() + " (role " + QString::number(role) +
                                   ")";
                }
                names << name;
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(form.get()));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        for (const char* name :
             {"Source wave:", "Track name:", "Time:", "Rate, Hz:", "Previous disk", "Next disk",
              "Chosen disk", "Messages", "Save all"}) {
            QVERIFY2(names.contains(name), name);
        }
    }

    // A recording handed over at start (an argument, Open with, a drop on the program's icon)
    // takes Browse's road: the same lines and errors.
    void recordingsHandedOverOpenAsBrowseWould_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("8-bit wave")
            << "wave"
            << QStringList{"Wave length: 10240 bytes", "Wave rate: 11025 Hz", "Wave time: 00:00",
                           "Total size: 1 ZAV-disks"};
        QTest::newRow("FLAC, imported")
            << "flac"
            << QStringList{"Converted from 44100 Hz stereo 16-bit FLAC to 11025 Hz 8-bit mono",
                           "Wave length: 33075 bytes", "Wave rate: 11025 Hz", "Wave time: 00:03",
                           "Total size: 1 ZAV-disks"};
        QTest::newRow("text file") << "text" << QStringList{"%1: Format not recognised."};
        // Two make an album: the first is opened, both are listed below.
        QTest::newRow("two files") << "two"
                                   << QStringList{"Wave length: 10240 bytes", "Wave rate: 11025 Hz",
                                                  "Wave time: 00:00", "Total size: 1 ZAV-disks"};
    }

    void recordingsHandedOverOpenAsBrowseWould() {
        QFETCH(QString, kind);
        QFETCH(QStringList, report);
        std::filesystem::path file = wave(10240);
        QStringList files{qpath(file)};
        if (kind == "flac") {
            file = dir->path() / "concert.flac";
            testing_support::writerecording(file,
                                            {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 3.0});
            files = {qpath(file)};
        } else if (kind == "text") {
            file = dir->path() / "notes.txt";
            testing_support::writebytes(file, Bytes(1000, 'a'));
            files = {qpath(file)};
        } else if (kind == "two") {
            files << qpath(wave(20480));
        }
        form->openrecordings(files);
        report.replaceInStrings("%1", qpath(file));
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(messages(), QStringList{"Opening " + qpath(file)} + report);
        QCOMPARE(child<QLineEdit>("sourceField")->text(), qpath(file));
        QCOMPARE(child<QTreeWidget>("albumList")->isVisible(), kind == "two");
        QCOMPARE(child<QTreeWidget>("albumList")->topLevelItemCount(), kind == "two" ? 2 : 0);
    }

    // An argument that starts with "-" is no option of korvel's: one line says how to name such
    // a file, and nothing is opened.
    void anUnknownOptionIsSaidAndNothingOpened() {
        const auto dashed = dir->path() / "-dash.wav";
        std::filesystem::copy_file(wave(10240), dashed);
        const StartArguments given =
            start_arguments({"korvel", "-dash.wav", "--", "-dash.wav", "-"});
        QCOMPARE(given.files, (QStringList{"-dash.wav", "-"}));
        QCOMPARE(given.unknown, QStringList{"-dash.wav"});
        form->openrecordings({}, given.unknown);
        QCOMPARE(messages(), QStringList{"Not opened: -dash.wav is no option of korvel (a file "
                                         "whose name starts with - goes after --, as in korvel "
                                         "-- -dash.wav)"});
        QCOMPARE(child<QLineEdit>("sourceField")->text(), QString());
        form->openrecordings({qpath(dashed)});
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
    }

    void aRecordingHandedOverThatCannotBeOpenedShowsBrowsesError() {
        const auto missing = dir->path() / "missing.wav";
        const auto seen = answererrorbox();
        form->openrecordings({qpath(missing)});
        QTRY_COMPARE(seen->size(), 4);
        QVERIFY2(seen->at(1).startsWith("Cannot open " + qpath(missing)), qPrintable(seen->at(1)));
        QCOMPARE(messages(), QStringList{"Opening " + qpath(missing)});
        browse(wave(10240)); // and the window goes on as before
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
    }

    // A drop from a file manager: file URLs, as a drag delivers them.
    void dropsOpenARecordingAndSayWhatTheyTook() {
        const auto drop = [this](const QList<QUrl>& urls) {
            auto* mime = new QMimeData;
            mime->setUrls(urls);
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(form.get(), &enter);
            const bool accepted = enter.isAccepted();
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton,
                               Qt::NoModifier);
            QApplication::sendEvent(form.get(), &dropped);
            delete mime;
            return accepted;
        };
        const auto one = wave(10240);
        QVERIFY(drop({QUrl::fromLocalFile(qpath(one))}));
        QCOMPARE(messages(), (QStringList{"Opening " + qpath(one), "Wave length: 10240 bytes",
                                          "Wave rate: 11025 Hz", "Wave time: 00:00",
                                          "Total size: 1 ZAV-disks"}));

        // Two files make an album, in the order dropped; a folder, its recordings.
        const auto two = wave(20480);
        drop({QUrl::fromLocalFile(qpath(two)), QUrl::fromLocalFile(qpath(one))});
        QCOMPARE(messages().first(), "Opening " + qpath(two));
        QCOMPARE(messages().last(), QString("Total size: 1 ZAV-disks"));
        auto* album = child<QTreeWidget>("albumList");
        QVERIFY(album->isVisible());
        QCOMPARE(album->topLevelItemCount(), 2);

        const auto folder = dir->path() / "dropped";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(one, folder / "10 b.wav");
        std::filesystem::copy_file(two, folder / "9 a.wav");
        testing_support::writebytes(folder / "cover.jpg", Bytes(100, 'x'));
        drop({QUrl::fromLocalFile(qpath(folder))});
        QTRY_COMPARE(album->topLevelItemCount(), 2);
        QCOMPARE(album->topLevelItem(0)->text(0), QString("01 9 a"));
        QCOMPARE(album->topLevelItem(1)->text(0), QString("02 10 b"));
        QCOMPARE(child<QLineEdit>("sourceField")->text(), qpath(folder / "9 a.wav"));

        // One file again: the album goes.
        drop({QUrl::fromLocalFile(qpath(two))});
        QVERIFY(!album->isVisible());

        // During a conversion a drop is refused, as Browse is disabled then.
        WRITE_SCRIPT(dir->path() / "program", "sleep 1; rm -f tempdisk.dat",
                     "ping -n 2 127.0.0.1 > nul\r\ndel tempdisk.dat");
        browse(one);
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QCOMPARE(messages().last(), QString("Please wait, converting..."));
        drop({QUrl::fromLocalFile(qpath(two))});
        QCOMPARE(messages().last(), QString("Not opened: wait until the conversion has finished"));
        QCOMPARE(child<QLineEdit>("sourceField")->text(), qpath(one));
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), QString("Ok, converted!"), 10000);
    }

    // Save all: each disk from the chosen one to the last through the script exactly as Save,
    // one run after another, the selector following; one summary line at the end.
    void saveAllSavesEveryDiskInTurn() {
        const auto program = dir->path() / "program";
        std::filesystem::copy_file(std::filesystem::path(KORVEL_BIN_DIR) / ZAVSPLIT,
                                   program / ZAVSPLIT);
        WRITE_SCRIPT(program, "echo begin >> runs; sleep 0.2; ./zavsplit && rm -f tempdisk.dat; "
                              "echo end >> runs");
        const auto file = wave(2 * DISK + 10240);
        browse(file);
        QSignalSpy moves(child<UpDown>("diskSelector"), &UpDown::clicked);
        auto* saveall = child<QPushButton>("saveAllButton");
        QTest::mouseClick(saveall, Qt::LeftButton);
        QCOMPARE(saveall->text(), QString(MainWindow::STOP_AFTER_THIS_DISK));
        QVERIFY(!child<QPushButton>("saveButton")->isEnabled());
        QVERIFY(!child<QPushButton>("browseButton")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), "Result in " + qpath(program / "result"),
                                  20000);
        QCOMPARE(withoutwaits(messages().mid(5)),
                 (QStringList{"Disk 1 of 3: please wait, converting...",
                              "Disk 2 of 3: please wait, converting...",
                              "Disk 3 of 3: please wait, converting...", "3 disks converted",
                              "Result in " + qpath(program / "result")}));
        QCOMPARE(saveall->text(), QString(MainWindow::SAVE_ALL));
        QVERIFY(child<QPushButton>("saveButton")->isEnabled());
        QCOMPARE(child<UpDown>("diskSelector")->position(), 3);
        // Never two runs at once.
        std::ifstream runs(program / "runs");
        std::string all((std::istreambuf_iterator<char>(runs)), std::istreambuf_iterator<char>());
        QCOMPARE(QString::fromStdString(all), QString("begin\nend\nbegin\nend\nbegin\nend\n"));
        // Each disk as zavconv writes it with the same texts.
        const auto made = testing_support::runprogram(
            KORVEL_BIN_DIR + std::string("/") + testing_support::programfile("zavconv"),
            {"-q", "-o", "model", qpath(file).toStdString()}, dir->path());
        QCOMPARE(made.status, 0);
        for (int disk = 1; disk <= 3; ++disk) {
            QVERIFY(testing_support::readdiskfolders(program / "result", disk).transfer() ==
                    testing_support::readdiskfolders(dir->path() / "model" / "result", disk)
                        .transfer());
        }
    }

    // A script that removes the transfer file and then goes on working: the next disk waits
    // until its run has ended, and the list says so meanwhile.
    void saveAllWaitsForTheRunToEnd() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "echo begin >> runs; rm -f tempdisk.dat; "
                              "while [ ! -e go ]; do sleep 0.05; done; rm go; echo end >> runs");
        browse(wave(DISK + 10240));
        QTest::mouseClick(child<QPushButton>("saveAllButton"), Qt::LeftButton);
        for (const char* disk : {"1", "2"}) {
            const QString waiting =
                QString("Disk %1 of 2: converted, waiting for the converter to finish").arg(disk);
            QTRY_COMPARE_WITH_TIMEOUT(messages().last(), waiting, 20000);
            QTest::qWait(100);
            QCOMPARE(messages().last(), waiting); // the next run waits for this one
            std::ofstream(program / "go");
        }
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), QString("2 disks converted"), 20000);
        QCOMPARE(messages().mid(5),
                 (QStringList{"Disk 1 of 2: please wait, converting...",
                              "Disk 1 of 2: converted, waiting for the converter to finish",
                              "Disk 2 of 2: please wait, converting...",
                              "Disk 2 of 2: converted, waiting for the converter to finish",
                              "2 disks converted"}));
        std::ifstream runs(program / "runs");
        std::string all((std::istreambuf_iterator<char>(runs)), std::istreambuf_iterator<char>());
        QCOMPARE(QString::fromStdString(all), QString("begin\nend\nbegin\nend\n"));
    }

    // Stop after this disk, while the disk is converted and its run goes on: the round ends at
    // once, and the run finishes on its own.
    void saveAllStopsWhileTheRunGoesOn() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "rm -f tempdisk.dat; while [ ! -e go ]; do sleep 0.05; done; "
                              "echo end >> runs");
        browse(wave(3 * DISK));
        auto* saveall = child<QPushButton>("saveAllButton");
        QTest::mouseClick(saveall, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            messages().last(),
            QString("Disk 1 of 3: converted, waiting for the converter to finish"), 20000);
        QVERIFY(saveall->isEnabled());
        QTest::mouseClick(saveall, Qt::LeftButton);
        QCOMPARE(messages().last(), QString("Stopped: 1 disk converted, disks 2 to 3 not saved"));
        QVERIFY(child<QPushButton>("saveButton")->isEnabled());
        std::ofstream(program / "go");
        QTRY_COMPARE_WITH_TIMEOUT(linecount(program / "runs"), 1, 10000);
    }

    // A cue sheet's track opens cut where the sheet says, and stays so when the sound changes;
    // a selection kept on the strip stands over the sheet.
    void aCueSheetsTrackStaysCutThroughTheSoundDialog() {
        const auto folder = dir->path() / "vinyl";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(wave(30000), folder / "side.wav");
        std::ofstream(folder / "side.cue") << "FILE \"side.wav\" WAVE\nTRACK 01 AUDIO\n"
                                              "INDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                                              "INDEX 01 00:01:30\n";
        form->openrecordings({qpath(folder / "side.cue")});
        auto* list = child<QTreeWidget>("albumList");
        QCOMPARE(list->topLevelItemCount(), 2);
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        list->setCurrentItem(list->topLevelItem(1));
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        // 00:01:30 is 105 frames of 75, 15,435 samples at 11,025 Hz: 14,565 are left.
        QCOMPARE(messages().mid(1, 1), QStringList{"Wave length: 14565 bytes"});
        choosesound(
            [](QDialog& dialog) { dialog.findChild<QCheckBox*>("ditherBox")->setChecked(false); });
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QVERIFY2(messages().contains("Wave length: 14565 bytes"),
                 qPrintable(messages().join('\n')));
        choosesound(
            [](QDialog& dialog) { dialog.findChild<QCheckBox*>("ditherBox")->setChecked(true); });
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
    }

    // An album's Save all: a recording that cannot be opened is passed over, each disk saved
    // moves into its recording's folder, and Stop after this disk ends the album's round there.
    void anAlbumsSaveAllStopsAfterTheDiskAndPassesOverABrokenRecording() {
        const auto program = dir->path() / "program";
        std::filesystem::copy_file(std::filesystem::path(KORVEL_BIN_DIR) / ZAVSPLIT,
                                   program / ZAVSPLIT);
        // The second run (the third recording's first disk) goes on until told to end.
        WRITE_SCRIPT(program,
                     "./zavsplit && rm -f tempdisk.dat; echo run >> runs; "
                     "[ $(wc -l < runs) -lt 2 ] || while [ ! -e go ]; do sleep 0.05; done");
        const auto album = dir->path() / "album";
        std::filesystem::create_directories(album);
        std::filesystem::copy_file(wave(10240), album / "1 short.wav");
        testing_support::writebytes(album / "2 broken.wav", Bytes(5000, 'x'));
        std::filesystem::copy_file(wave(2 * DISK), album / "3 long.wav");
        form->openrecordings({qpath(album)});
        auto* list = child<QTreeWidget>("albumList");
        QCOMPARE(list->topLevelItemCount(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItem(1)->text(1), QString("Cannot be read"), 10000);
        auto* saveall = child<QPushButton>("saveAllButton");
        QTRY_VERIFY(saveall->isEnabled());
        QTest::mouseClick(saveall, Qt::LeftButton);
        // The first recording whole, the second passed over, the third's first disk.
        QTRY_COMPARE_WITH_TIMEOUT(linecount(program / "runs"), 2, 20000);
        QCOMPARE(messages().mid(messages().size() - 2),
                 (QStringList{"Recording 3 of 3: 03 3 long",
                              "Disk 1 of 2: please wait, converting..."}));
        QVERIFY(saveall->isEnabled());
        QCOMPARE(saveall->text().remove('&'), QString("Stop after this disk"));
        QTest::mouseClick(saveall, Qt::LeftButton);
        std::ofstream(program / "go");
        QTRY_VERIFY_WITH_TIMEOUT(messages().last().startsWith("Result in "), 20000);
        QVERIFY2(messages().contains("Album: 1 of 3 recordings saved; not opened: 02 2 broken"),
                 qPrintable(messages().join('\n')));
        QVERIFY(std::filesystem::exists(program / "result" / "01 1 short" / "disk1_2"));
        QVERIFY(std::filesystem::exists(program / "result" / "03 3 long" / "disk1_2"));
        QVERIFY(!std::filesystem::exists(program / "result" / "03 3 long" / "disk2_1"));
        QVERIFY(!std::filesystem::exists(program / "result" / "02 2 broken"));
        QVERIFY(!std::filesystem::exists(program / "result" / "disk1_1"));
        QVERIFY(child<QPushButton>("browseButton")->isEnabled());
    }

    // The keyboard stays on the album's list while its rows open: Down opens the next row, F2
    // renames it, Enter is no Browse and Del removes the row, not the path.
    void theKeyboardStaysOnTheAlbumsList() {
        const auto flac = dir->path() / "b.flac";
        testing_support::writerecording(flac, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1.0});
        form->openrecordings({qpath(wave(10240)), qpath(flac), qpath(wave(20480))});
        auto* list = child<QTreeWidget>("albumList");
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down); // an import
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 1);
        QVERIFY(list->hasFocus());
        const int shown = picks;
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(picks, shown);
        QTest::keyClick(list, Qt::Key_F2);
        QTRY_VERIFY(list->findChild<QLineEdit*>() != nullptr);
        QTest::keyClick(list->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Delete);
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(child<QLineEdit>("sourceField")->text().isEmpty(), false);
    }

    // While the next row opens, the window shows none of the last row's figures; a row with
    // nothing to carry is marked where it is, with its reason, and Save stays disabled on it.
    void anOpeningRowShowsNoStaleFiguresAndAnEmptyRowIsMarked() {
        const auto flac = dir->path() / "b.flac";
        testing_support::writerecording(flac, {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 3.0});
        const auto empty = dir->path() / "c.wav";
        testing_support::writebytes(empty, testing_support::makewave({}, 11025));
        form->openrecordings({qpath(wave(2 * DISK)), qpath(flac), qpath(empty)});
        auto* list = child<QTreeWidget>("albumList");
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(infobox(), QString("Disk 1 of 2\nTracks: 80"));
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(!child<QPushButton>("browseButton")->isEnabled()); // importing
        QCOMPARE(infobox(), QString());
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString());
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString("TIME: 00:03"));
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItem(2)->text(1), QString("Cannot be read"), 10000);
        QVERIFY2(list->topLevelItem(2)->toolTip(0).contains("no samples"),
                 qPrintable(list->topLevelItem(2)->toolTip(0)));
        // The mark is read whole where the row's time would be.
        QVERIFY(list->header()->sectionSize(1) >
                list->fontMetrics().horizontalAdvance(list->topLevelItem(2)->text(1)));
        list->setCurrentItem(list->topLevelItem(2));
        QTRY_VERIFY(child<QPushButton>("browseButton")->isEnabled());
        QVERIFY(!child<QPushButton>("saveButton")->isEnabled());
        QVERIFY(!child<QPushButton>("playButton")->isEnabled());
    }

    // Save for Gotek into a folder that holds an earlier set asks first: no, and nothing is
    // written; yes, and only the earlier set's files go.
    void anEarlierSetOfFloppiesGoesOnlyWhenAsked() {
        const auto stick = dir->path() / "stick";
        std::filesystem::create_directories(stick);
        testing_support::writebytes(stick / "001 old 1a.trd", Bytes(10, 1));
        testing_support::writebytes(stick / "notes.txt", Bytes(10, 2));
        form->setfolderpicker([&stick](QWidget*, const QString&) { return qpath(stick); });
        int asked = 0;
        int earlier = 0;
        bool answer = false;
        form->setreplaceasker([&](QWidget*, const QString&, int files) {
            ++asked;
            earlier = files;
            return answer;
        });
        browse(wave(10240));
        auto* gotek =
            child<QPushButton>("gotekButton")->menu()->findChild<QAction*>("gotekOrderAction");
        gotek->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(earlier, 1);
        QCOMPARE(messages().last(),
                 "Nothing written: " + qpath(stick) + " holds the floppies of an earlier set");
        QVERIFY(std::filesystem::exists(stick / "001 old 1a.trd"));
        answer = true;
        gotek->trigger();
        QTRY_VERIFY(messages().last().startsWith("Gotek: 2 floppies in "));
        QVERIFY2(messages().contains("Removed the earlier set of floppies from " + qpath(stick) +
                                     " (files: 1)"),
                 qPrintable(messages().join('\n')));
        QVERIFY(!std::filesystem::exists(stick / "001 old 1a.trd"));
        QVERIFY(std::filesystem::exists(stick / "notes.txt"));
        QVERIFY(std::filesystem::exists(stick / "001 wave10240 1a.trd"));
    }

    // A round that reaches past the last disk a header numbers names every disk it leaves and
    // where the disks it saved lie.
    void saveAllPastTheLastNumberNamesEveryDiskLeft() {
        const auto program = dir->path() / "program";
        std::filesystem::copy_file(std::filesystem::path(KORVEL_BIN_DIR) / ZAVSPLIT,
                                   program / ZAVSPLIT);
        WRITE_SCRIPT(program, "./zavsplit && rm -f tempdisk.dat",
                     "zavsplit.exe\r\nif not errorlevel 1 del tempdisk.dat");
        browse(sparsewave("evening.wav", 257u * DISK + 1));
        QCOMPARE(messages().last(), QString("Total size: 258 ZAV-disks"));
        child<UpDown>("diskSelector")->setPosition(255);
        QTest::mouseClick(child<QPushButton>("saveAllButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), "Result in " + qpath(program / "result"),
                                  20000);
        QCOMPARE(fromthewindow(withoutwaits(messages().mid(5))),
                 fromthewindow({"Disk 255 of 258: please wait, converting...",
                                "Disk 256 of 258: please wait, converting...",
                                "Disk 257 not saved: a ZAV disk header numbers disks 1 to 256 only",
                                "2 disks converted, disks 257 to 258 not saved",
                                "Result in " + qpath(program / "result")}));
        QVERIFY(std::filesystem::exists(program / "result" / "disk256_2" / "ZAV_DISK.$8"));
    }

    void saveAllStopsAtTheFirstFailure() {
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "echo x >> runs; [ $(wc -l < runs) -eq 2 ] && { echo broken; "
                              "exit 1; }; rm -f tempdisk.dat");
        browse(wave(3 * DISK));
        clickarrow(false); // from disk 1
        QTest::mouseClick(child<QPushButton>("saveAllButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            messages().last(), QString("Disk 2 of 3: Converter failed!, disk 3 not saved"), 10000);
        QCOMPARE(withoutwaits(messages().mid(5)),
                 (QStringList{"Disk 1 of 3: please wait, converting...",
                              "Disk 2 of 3: please wait, converting...", "broken",
                              "Disk 2 of 3: Converter failed!, disk 3 not saved"}));
        QCOMPARE(linecount(program / "runs"), 2);
        QVERIFY(child<QPushButton>("saveAllButton")->isEnabled());
    }

    // "Stop after this disk" (the same button, or Esc) ends the round once the run of the
    // moment has finished; closing the window does too, and the window closes then.
    void saveAllStopsAfterTheDiskOfTheMoment_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the button") << "button";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("closing the window") << "close";
    }

    void saveAllStopsAfterTheDiskOfTheMoment() {
        QFETCH(QString, how);
        const auto program = dir->path() / "program";
        WRITE_SCRIPT(program, "echo x >> runs; sleep 0.5; rm -f tempdisk.dat",
                     "echo x >> runs\r\nping -n 2 127.0.0.1 > nul\r\ndel tempdisk.dat");
        browse(wave(3 * DISK));
        auto* saveall = child<QPushButton>("saveAllButton");
        QTest::mouseClick(saveall, Qt::LeftButton);
        QCOMPARE(messages().last(), QString("Disk 1 of 3: please wait, converting..."));
        if (how == "button") {
            QTest::mouseClick(saveall, Qt::LeftButton);
        } else if (how == "esc") {
            QTest::keyClick(form.get(), Qt::Key_Escape);
        } else {
            form->close();
            QVERIFY(form->isVisible()); // until the run of the moment has finished
        }
        QVERIFY(!saveall->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(
            messages().last(), QString("Stopped: 1 disk converted, disks 2 to 3 not saved"), 10000);
        QCOMPARE(linecount(program / "runs"), 1);
        if (how == "close") {
            QVERIFY(!form->isVisible());
        } else {
            QCOMPARE(saveall->text(), QString(MainWindow::SAVE_ALL));
            QVERIFY(saveall->isEnabled());
        }
    }

    // Save all is reached with Tab after Save, and with its mnemonic.
    void saveAllIsReachedByKeyboard() {
        WRITE_SCRIPT(dir->path() / "program", DELETES);
        browse(wave(10240));
        child<QPushButton>("saveButton")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>("saveAllButton"));
        child<QLineEdit>("timeField")->setFocus();
        QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(messages().last(), QString("1 disk converted"));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("timeField"));
    }

    // The strip: a silent recording is a flat line, a full-scale square wave full height; the
    // chosen disk is shaded (disk 2 of 4: the second quarter); a click chooses the disk under it.
    void theStripShowsTheRecordingAndChoosesADisk() {
        auto* strip = child<RecordingStrip>("recordingStrip");
        const auto picture = [&] {
            QTest::qWait(50);
            return strip->grab().toImage();
        };
        const QColor text = strip->palette().color(QPalette::Text);
        const auto inked = [&](const QImage& image, int x) {
            int rows = 0;
            for (int y = 1; y < image.height() - 1; ++y) {
                rows += image.pixelColor(x, y) == text ? 1 : 0;
            }
            return rows;
        };
        const auto silent = dir->path() / "silent.wav";
        testing_support::writebytes(silent, testing_support::makewave(Bytes(4 * DISK, 128), 11025));
        browse(silent);
        QTRY_VERIFY(strip->ready());
        QImage image = picture();
        const int w = image.width();
        QCOMPARE(inked(image, w / 8), 1);
        clickarrow(true); // disk 2
        image = picture();
        const QColor first = image.pixelColor(w / 8, 3);
        QVERIFY(image.pixelColor(3 * w / 8, 3) != first);
        QCOMPARE(image.pixelColor(5 * w / 8, 3), first);
        QCOMPARE(image.pixelColor(7 * w / 8, 3), first);
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(5 * w / 8, image.height() / 2));
        QCOMPARE(child<UpDown>("diskSelector")->position(), 3);
        QCOMPARE(infobox(), QString("Disk 3 of 4\nTracks: 80"));

        Bytes square(4 * DISK);
        for (std::size_t i = 0; i < square.size(); ++i) {
            square[i] = (i / 20) % 2 == 0 ? 0 : 255;
        }
        const auto loud = dir->path() / "square.wav";
        testing_support::writebytes(loud, testing_support::makewave(square, 11025));
        browse(loud);
        QTRY_VERIFY(strip->ready());
        image = picture();
        QCOMPARE(inked(image, w / 8), image.height() - 2);
    }

    // A drag across the strip selects a part and a line says what it holds, as it moves; a
    // shift-click extends the selection from where the drag began, a click clears it and chooses
    // a disk. Keeping it opens the part alone: the disks, the Time field and the dialog's times
    // follow.
    void aSelectionOnTheStripIsSaidAndKept() {
        const auto file = wave(11025 * 60);
        browse(file);
        QCOMPARE(lastmessage(), QString("Total size: 1 ZAV-disks"));
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString("TIME: 01:00"));
        auto* strip = child<RecordingStrip>("recordingStrip");
        const qsizetype lines = messages().size();
        // Column x of 289 is sample x * 661500 / 289: 17 is 38,912 (3.53 s), 272 is 622,588.
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(17, 20));
        QTest::mouseMove(strip, QPoint(150, 20));
        QCOMPARE(lastmessage(), QString("00:03 to 00:31 selected: 0:27, 1 disk at 11,025 Hz"));
        QTest::mouseMove(strip, QPoint(272, 20));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(272, 20));
        QCOMPARE(lastmessage(), QString("00:03 to 00:56 selected: 0:52, 1 disk at 11,025 Hz"));
        QCOMPARE(messages().size(), lines + 1);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 20));
        QCOMPARE(lastmessage(), QString("00:03 to 00:20 selected: 0:17, 1 disk at 11,025 Hz"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(100, 20));
        QVERIFY(!strip->selection());
        QCOMPARE(messages().size(), lines);

        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(17, 20));
        QTest::mouseMove(strip, QPoint(272, 20));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(272, 20));
        strip->findChild<QAction*>("keepSelectionAction")->trigger();
        QTRY_COMPARE(lastmessage(), QString("Total size: 1 ZAV-disks"));
        QCOMPARE(messages().first(), "Opening " + qpath(file));
        QVERIFY(!strip->selection());
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString("TIME: 00:52"));
        QString start;
        QString end;
        choosesound([&](QDialog& dialog) {
            start = dialog.findChild<QLineEdit*>("startField")->text();
            end = dialog.findChild<QLineEdit*>("endField")->text();
        });
        QCOMPARE(start, QString("00:03.529"));
        QCOMPARE(end, QString("00:56.470"));
        // A selection within the part counts from the recording's start: the first column of the
        // part is 3.5 s in.
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(0, 20));
        QTest::mouseMove(strip, QPoint(289, 20));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(289, 20));
        QCOMPARE(lastmessage(), QString("00:03 to 00:56 selected: 0:52, 1 disk at 11,025 Hz"));
    }

    // The dialog's part, typed: a text that is no time keeps the dialog open and says so; a
    // range past the recording's end and a fit the recording cannot have are lines in the list,
    // with no disk offered; Browse of another recording starts whole again.
    void aPartThatCannotBeHadIsSaid() {
        const auto file = wave(11025 * 60);
        browse(file);
        QString problem;
        choosesound([&problem](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("startField")->setText("1:75");
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            problem = dialog.findChild<QLabel*>("problemLine")->text();
            QVERIFY(dialog.isVisible());
            dialog.findChild<QLineEdit*>("startField")->setText("0:30");
            dialog.findChild<QLineEdit*>("endField")->setText("2:00");
        });
        QCOMPARE(problem, QString("Not a time: 1:75 (seconds, mm:ss or mm:ss.fff)"));
        QTRY_COMPARE(lastmessage(), "the range 00:30.000 to 02:00.000 is not within " +
                                        qpath(file) + ", which lasts 01:00.000");
        const qsizetype lines = messages().size();
        QTest::mouseClick(child<QPushButton>("saveButton"), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(messages().size(), lines);
        choosesound([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("endField")->clear();
            dialog.findChild<QCheckBox*>("fitBox")->setChecked(true);
            dialog.findChild<QSpinBox*>("fitField")->setValue(1);
        });
        QTRY_COMPARE(lastmessage(), QString("Total size: 1 ZAV-disks"));
        QVERIFY(messages().contains("Fitted into 1 disk at 11025 Hz"));
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString("TIME: 00:30"));
        browse(file);
        QCOMPARE(child<QLineEdit>("timeField")->text(), QString("TIME: 01:00"));
    }

    // Every text fits its control at the fixed sizes; a picture of the window is kept on request.
    void textsAreNotClipped() {
        if (QFontDatabase::families().isEmpty()) {
            QSKIP("no fonts: Qt's offscreen platform on Windows reads only its own font folder");
        }
        const auto recording = dir->path() / "concert.flac";
        testing_support::writerecording(recording,
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 80});
        browse(recording);
        QTRY_COMPARE(messages().last(), QString("Total size: 2 ZAV-disks"));
        clickarrow(true);
        if (const QByteArray shot = qgetenv("KORVEL_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(100); // let the list lay itself out
            QVERIFY(form->grab().save(QString::fromLocal8Bit(shot)));
        }
        // The largest wave there is: disk 256 of 2622 is the longest text of the info box.
        browse(sparsewave("largest.wav", 0x7FFFFFFF));
        for (int i = 0; i < 255; ++i) {
            QTest::keyClick(child<UpDown>("diskSelector"), Qt::Key_Up);
        }
        QCOMPARE(infobox(), QString("Disk 256 of 2622\nTracks: 80"));
        // Each button's text and each label's lines, where they are drawn: the info box's two
        // lines within its frame.
        for (QWidget* control : form->findChildren<QWidget*>()) {
            const QString clipped = testing_support::clippedtext(control);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        }
        auto* saveall = child<QPushButton>("saveAllButton");
        const QString shown = saveall->text();
        for (const char* text : {MainWindow::SAVE_ALL, MainWindow::STOP_AFTER_THIS_DISK}) {
            saveall->setText(text);
            const QString clipped = testing_support::clippedtext(saveall);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        }
        saveall->setText(shown);
        // A platform whose font runs taller than it runs wide (as Wine's did): the info box's two
        // lines still fit inside its frame, in a smaller font where they must.
        const QFont normal = form->font();
        QFont taller = normal;
        taller.setPointSizeF(taller.pointSizeF() * 2);
        taller.setStretch(35);
        form->setFont(taller);
        clickarrow(false);
        clickarrow(true);
        const QString tall = testing_support::clippedtext(child<QLabel>("diskInfoBox"));
        form->setFont(normal);
        QVERIFY2(tall.isEmpty(), qPrintable(tall));
        const auto* time = child<QLineEdit>("timeField");
        QVERIFY(QFontMetrics(time->font()).horizontalAdvance("TIME: 00:00") + 4 <= time->width());
        for (QLabel* label : form->findChildren<QLabel*>()) {
            QVERIFY2(label->geometry().right() < form->width(), qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
