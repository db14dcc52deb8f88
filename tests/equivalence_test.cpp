// zavconv writes, for every disk, the same Hobeta folders as the window's Save followed by the
// shipped converter script and zavsplit.
#include "korvel/mainwindow.h"
#include "korvel/recordingstrip.h"
#include "korvel/updown.h"
#include "programrun.h"
#include "recordings.h"
#include "resultreader.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <sndfile.h>

using testing_support::Bytes;
using testing_support::TempDir;

class EquivalenceTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private:
    TempDir dir;
    std::filesystem::path program = dir / "program";
    std::filesystem::path wave = dir / "three.wav";
    std::filesystem::path recording = wave;

    // Types text into a field; what a keyboard of letters beyond ASCII gives comes as an input
    // method would hand it over.
    void settext(const char* edit, const QString& text) {
        auto* field = child<QLineEdit>(edit);
        field->selectAll();
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            QTest::keyClicks(field, text);
        } else {
            field->insert(text);
        }
    }

    // Saves disk of the wave in the window, through the shipped script and zavsplit, and has
    // zavconv write the same disk of file into folder: all 16 files must be equal.
    void saveandcompare(int disk, const std::filesystem::path& file, const std::string& folder,
                        const std::vector<std::string>& part = {}, QString name = {}) {
        if (name.isEmpty()) {
            name = "Side " + QString::number(disk);
        }
        while (child<UpDown>("diskSelector")->position() < disk) {
            clickarrow(true);
        }
        settext("trackNameField", name);
        settext("timeField", "TIME: 9:59");
        settext("rateField", "11025");
        click("saveButton");
        // The shipped script leaves the disk in result/, and the list says so.
        QTRY_COMPARE_WITH_TIMEOUT(
            lastmessage(),
            "Result in " + QString::fromStdU16String((program / "result").u16string()), 20000);

        std::vector<std::string> arguments = part;
        arguments.insert(arguments.end(), {"-q", "-d", std::to_string(disk), "-n",
                                           name.toStdString(), "-t", "TIME: 9:59", "-r", "11025",
                                           "-o", (dir / folder).string(), file.string()});
        const auto run = testing_support::runprogram(std::filesystem::path(KORVEL_BIN_DIR) /
                                                         testing_support::programfile("zavconv"),
                                                     arguments, dir.path());
        QCOMPARE(run.status, 0);

        for (const int half : {1, 2}) {
            const std::string name = testing_support::halfpath({}, disk, half).string();
            int files = 0;
            for (const auto& entry :
                 std::filesystem::directory_iterator(program / "result" / name)) {
                const auto other = dir / folder / "result" / name / entry.path().filename();
                QVERIFY2(testing_support::readbytes(entry.path()) ==
                             testing_support::readbytes(other),
                         qPrintable(QString::fromStdString(other.string())));
                ++files;
            }
            QCOMPARE(files, 8);
            QCOMPARE(std::distance(
                         std::filesystem::directory_iterator(dir / folder / "result" / name), {}),
                     8);
        }
    }

    // zavconv's tree for the recordings with the options, against what the window's Save all left
    // under result: the same files, byte for byte.
    void comparealbum(const std::vector<std::string>& recordings,
                      const std::vector<std::string>& options, const std::string& folder) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"-q", "--trd", "-o", (dir / folder).string()});
        arguments.insert(arguments.end(), recordings.begin(), recordings.end());
        const auto run = testing_support::runprogram(std::filesystem::path(KORVEL_BIN_DIR) /
                                                         testing_support::programfile("zavconv"),
                                                     arguments, dir.path());
        QCOMPARE(run.status, 0);
        std::vector<std::string> written;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(dir / folder / "result")) {
            const auto relative = std::filesystem::relative(entry.path(), dir / folder);
            written.push_back(relative.generic_string());
            if (entry.is_regular_file()) {
                QVERIFY2(testing_support::readbytes(entry.path()) ==
                             testing_support::readbytes(program / relative),
                         qPrintable(QString::fromStdString(relative.generic_string())));
            }
        }
        std::vector<std::string> saved;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(program / "result")) {
            saved.push_back(std::filesystem::relative(entry.path(), program).generic_string());
        }
        std::sort(written.begin(), written.end());
        std::sort(saved.begin(), saved.end());
        QCOMPARE(saved, written);
    }

    // What zavconv writes into its folder with the arguments, against the window's folder.
    void comparefolders(const std::vector<std::string>& arguments, const std::filesystem::path& cli,
                        const std::filesystem::path& window) {
        const auto run = testing_support::runprogram(std::filesystem::path(KORVEL_BIN_DIR) /
                                                         testing_support::programfile("zavconv"),
                                                     arguments, dir.path());
        QCOMPARE(run.status, 0);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(cli)) {
            const auto other = window / entry.path().filename();
            QVERIFY2(testing_support::readbytes(entry.path()) == testing_support::readbytes(other),
                     qPrintable(QString::fromStdString(other.string())));
            ++files;
        }
        QCOMPARE(std::distance(std::filesystem::directory_iterator(window), {}), files);
    }

private slots:
    void initTestCase() {
        testing_support::noisewave(wave, 2 * 819200 + 12345, 22050);
        std::filesystem::create_directory(program);
        const std::filesystem::path bin = KORVEL_BIN_DIR;
        std::filesystem::copy_file(bin / "conv.bat", program / "conv.bat");
        const std::string zavsplit = testing_support::programfile("zavsplit");
        std::filesystem::copy_file(bin / zavsplit, program / zavsplit);
        openwindow(program);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        browse(recording);
        QCOMPARE(lastmessage(), QString("Total size: 3 ZAV-disks"));
    }

    void sameFoldersAsTheWindow_data() {
        QTest::addColumn<int>("disk");
        QTest::newRow("first") << 1;
        QTest::newRow("second") << 2;
        QTest::newRow("last, padded") << 3;
    }

    void sameFoldersAsTheWindow() {
        QFETCH(int, disk);
        saveandcompare(disk, wave, "cli");
    }

    // A recording that is not an 8-bit wave: the window's import and zavconv's give the same
    // disks at the same rate.
    void sameFoldersForAnImportedRecording() {
        recording = dir / "concert.flac";
        testing_support::writerecording(recording,
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 80});
        settext("rateField", "11025");
        browse(recording);
        QTRY_COMPARE_WITH_TIMEOUT(lastmessage(), QString("Total size: 2 ZAV-disks"), 20000);
        saveandcompare(2, recording, "cli-import");
    }

    // An 8-bit wave whose format chunk libsndfile refuses (format tag 0, no channels): the scan
    // does not look at those fields, so both take it as it stands.
    void sameFoldersForAWaveOnlyTheScanReads() {
        Bytes bytes =
            testing_support::makewave(testing_support::randombytes(819200 + 777, 5), 8000);
        bytes[20] = bytes[21] = 0; // format tag
        bytes[22] = bytes[23] = 0; // channels
        recording = dir / "odd.wav";
        testing_support::writebytes(recording, bytes);
        browse(recording);
        QTRY_COMPARE(lastmessage(), QString("Total size: 2 ZAV-disks"));
        saveandcompare(2, recording, "cli-odd");
    }

    // A selection dragged across the strip and kept from its context menu: the disks zavconv
    // writes with the same --start and --end, which the dialog shows.
    void aKeptSelectionGivesZavconvsPart() {
        recording = wave;
        browse(recording);
        QCOMPARE(lastmessage(), QString("Total size: 3 ZAV-disks"));
        auto* strip = child<RecordingStrip>("recordingStrip");
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(40, 20));
        QTest::mouseMove(strip, QPoint(120, 20));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(strip->selection().has_value());
        strip->findChild<QAction*>("keepSelectionAction")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(lastmessage(), QString("Total size: 2 ZAV-disks"), 20000);
        QString start;
        QString end;
        choosesound([&](QDialog& dialog) {
            start = dialog.findChild<QLineEdit*>("startField")->text();
            end = dialog.findChild<QLineEdit*>("endField")->text();
        });
        QVERIFY2(!start.isEmpty() && !end.isEmpty(), qPrintable(start + " " + end));
        saveandcompare(2, recording, "cli-kept",
                       {"--start", start.toStdString(), "--end", end.toStdString()});
    }

    // Trim silence and Fit into through the dialog, by the controls' names: the rate chosen is
    // zavconv's, the Rate field shows it, and the disks are zavconv's.
    void aFitThroughTheDialogGivesZavconvsDisks() {
        recording = wave;
        browse(recording);
        QCOMPARE(lastmessage(), QString("Total size: 3 ZAV-disks"));
        choosesound([](QDialog& dialog) {
            dialog.findChild<QCheckBox*>("trimBox")->setChecked(true);
            dialog.findChild<QCheckBox*>("fitBox")->setChecked(true);
            dialog.findChild<QSpinBox*>("fitField")->setValue(2);
        });
        QTRY_COMPARE_WITH_TIMEOUT(lastmessage(), QString("Total size: 2 ZAV-disks"), 20000);
        const auto run = testing_support::runprogram(
            std::filesystem::path(KORVEL_BIN_DIR) / testing_support::programfile("zavconv"),
            {"--dry-run", "--fit", "2", "--trim-silence", recording.string()}, dir.path());
        QCOMPARE(run.status, 0);
        const QString rate = child<QLineEdit>("rateField")->text();
        const QString fitted = "Fitted into 2 disks at " + rate + " Hz";
        QVERIFY2(QString::fromStdString(run.out).contains(fitted), run.out.c_str());
        QVERIFY2(messages().contains(fitted), qPrintable(messages().join('\n')));
        QVERIFY(rate.toInt() < 22050);
        saveandcompare(2, recording, "cli-fit", {"--fit", "2", "--trim-silence"});
    }

    // A track name in Cyrillic: the window and zavconv's -n write it in Latin letters, the same
    // bytes, and each says once what the disk carries.
    void aCyrillicNameIsCarriedInLatinLetters() {
        recording = wave;
        browse(recording);
        QCOMPARE(lastmessage(), QString("Total size: 3 ZAV-disks"));
        const QString name = QString::fromUtf8("Кино - Группа крови");
        saveandcompare(1, recording, "cli-cyrillic", {}, name);
        const QString carried("Track name on the disk: Kino - Gruppa krovi");
        QCOMPARE(messages().count(carried), 1);
        const auto run = testing_support::runprogram(
            std::filesystem::path(KORVEL_BIN_DIR) / testing_support::programfile("zavconv"),
            {"--info", "-n", name.toStdString(), recording.string()}, dir.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(QString::fromStdString(run.out).contains(carried), run.out.c_str());
    }

    // An album: the list shows each recording's name from its tags, time, rate and disks; a row
    // moved and one removed; Save all writes every disk of every recording, each into its folder
    // under result, the same tree byte for byte that zavconv writes for them in that order.
    void anAlbumsSaveAllGivesZavconvsTree() {
        const std::filesystem::path album = dir / "album";
        std::filesystem::create_directories(album);
        testing_support::writerecording(album / "1 first.flac",
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 80, 0.5, 440,
                                         "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "Zvezda"});
        testing_support::writerecording(album / "2 second.wav",
                                        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 20});
        testing_support::noisewave(album / "3 third.wav", 30000, 11025);
        testing_support::writerecording(album / "4 fourth.flac",
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 5});
        std::filesystem::remove_all(program / "result");
        settext("rateField", "11025"); // as zavconv imports; the album keeps it for every row
        form->openrecordings({testing_support::qpath(album)});
        auto* list = child<QTreeWidget>("albumList");
        QVERIFY(list->isVisible());
        QCOMPARE(list->topLevelItemCount(), 4);
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItem(3)->text(3), QString("1"), 20000);
        const auto row = [list](int at) {
            QStringList texts;
            for (int column = 0; column < 4; ++column) {
                texts << list->topLevelItem(at)->text(column);
            }
            return texts;
        };
        QCOMPARE(row(0),
                 (QStringList{"01 \u041A\u0438\u043D\u043E - Zvezda", "01:20", "11025", "2"}));
        QCOMPARE(row(2), (QStringList{"03 3 third", "00:02", "11025", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("saveAllButton")->isEnabled(), 20000);

        // The third plays before the second; the fourth is left out.
        list->setCurrentItem(list->topLevelItem(2));
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("moveUpButton")->isEnabled(), 20000);
        click("moveUpButton");
        QCOMPARE(row(1).first(), QString("02 3 third"));
        QCOMPARE(row(2).first(), QString("03 2 second"));
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("removeButton")->isEnabled(), 20000);
        list->setCurrentItem(list->topLevelItem(3));
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("removeButton")->isEnabled(), 20000);
        click("removeButton");
        QCOMPARE(list->topLevelItemCount(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("saveAllButton")->isEnabled(), 20000);

        click("saveAllButton");
        QTRY_VERIFY_WITH_TIMEOUT(lastmessage().startsWith("Result in "), 60000);
        QVERIFY2(messages().contains("Album: 3 of 3 recordings saved"),
                 qPrintable(messages().join('\n')));

        comparealbum({(album / "1 first.flac").string(), (album / "3 third.wav").string(),
                      (album / "2 second.wav").string()},
                     {}, "cli-album");
        QVERIFY(std::filesystem::exists(program / "result" / "02 3 third" / "disk1_2.trd"));
    }

    // The Sound dialog's album choices: one loudness for the album, each recording filling its
    // disks; the same tree as zavconv's --album-loudness and --fill.
    void theAlbumsLoudnessAndFillGiveZavconvsTree() {
        const std::filesystem::path album = dir / "levels";
        std::filesystem::create_directories(album);
        testing_support::writerecording(album / "loud.flac",
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 60, 0.6});
        testing_support::writerecording(album / "quiet.flac",
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 30, 0.1});
        choosesound([](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("loudnessButton")->setChecked(true);
            dialog.findChild<QDoubleSpinBox*>("loudnessField")->setValue(-16);
            dialog.findChild<QCheckBox*>("albumLoudnessBox")->setChecked(true);
            dialog.findChild<QCheckBox*>("fillBox")->setChecked(true);
        });
        // The open recording is imported again with the new sound first.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("browseButton")->isEnabled(), 20000);
        std::filesystem::remove_all(program / "result");
        settext("rateField", "11025");
        form->openrecordings({testing_support::qpath(album)});
        auto* list = child<QTreeWidget>("albumList");
        QCOMPARE(list->topLevelItemCount(), 2);
        // Each needs one disk at 11,025 Hz: the fill takes 60 s to 13,653 Hz, 30 s to 27,306.
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItem(1)->text(3), QString("1"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("saveAllButton")->isEnabled(), 20000);
        click("saveAllButton");
        QTRY_VERIFY_WITH_TIMEOUT(lastmessage().startsWith("Result in "), 60000);
        comparealbum({(album / "loud.flac").string(), (album / "quiet.flac").string()},
                     {"--album-loudness", "-16", "--fill"}, "cli-levels");
        choosesound([](QDialog& dialog) {
            dialog.findChild<QRadioButton*>("asRecordedButton")->setChecked(true);
            dialog.findChild<QCheckBox*>("fillBox")->setChecked(false);
        });
    }

    // Save for Gotek of an album (names in playing order, and index names), and Save for
    // Greaseweazle of one recording: the files zavconv's --gotek, --gotek-index and
    // --greaseweazle write, byte for byte, in a folder of the person's choosing.
    void floppiesForTheHardwareAreZavconvs() {
        const std::filesystem::path album = dir / "floppies";
        std::filesystem::create_directories(album);
        const std::vector<std::string> songs = {(album / "1 one.flac").string(),
                                                (album / "2 two.wav").string()};
        testing_support::writerecording(songs[0],
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 40});
        testing_support::noisewave(songs[1], 30000, 11025);
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("browseButton")->isEnabled(), 20000);
        settext("rateField", "11025");
        form->openrecordings({testing_support::qpath(album)});
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("gotekButton")->isEnabled(), 20000);
        std::filesystem::path target;
        form->setfolderpicker(
            [&target](QWidget*, const QString&) { return testing_support::qpath(target); });
        for (const char* names : {"gotekOrderAction", "gotekIndexAction"}) {
            const bool index = std::string(names) == "gotekIndexAction";
            target = dir / (std::string("window-") + names);
            child<QListWidget>("reportList")->clear();
            child<QPushButton>("gotekButton")->menu()->findChild<QAction*>(names)->trigger();
            QTRY_VERIFY2_WITH_TIMEOUT(lastmessage().startsWith("Album: 2 of 2"),
                                      qPrintable(messages().join(QChar(10))), 30000);
            QVERIFY2(messages().contains("Gotek: 4 floppies in " + testing_support::qpath(target)),
                     qPrintable(messages().join('\n')));
            const std::filesystem::path cli = dir / (std::string("cli-") + names);
            std::vector<std::string> arguments = {"-q", "--gotek", cli.string()};
            if (index) {
                arguments.push_back("--gotek-index");
            }
            arguments.insert(arguments.end(), songs.begin(), songs.end());
            comparefolders(arguments, cli, target);
            QCOMPARE(std::filesystem::exists(target / "DSKA0003.trd"), index);
        }

        target = dir / "window-gw";
        testing_support::writerecording(dir / "concert.flac",
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 80});
        browse(dir / "concert.flac");
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("greaseweazleButton")->isEnabled(), 20000);
        settext("trackNameField", "Concert");
        click("greaseweazleButton");
        comparefolders({"-q", "-n", "Concert", "--greaseweazle", (dir / "cli-gw").string(),
                        (dir / "concert.flac").string()},
                       dir / "cli-gw", target);
    }

    void cleanupTestCase() { form.reset(); }
};

QTEST_MAIN(EquivalenceTest)
#include "equivalence_test.moc"
