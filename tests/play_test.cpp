// Play: the chosen disk's sample bytes go to the sound device as they will lie on the disk (the
// last disk's padding included), at the Rate field's rate; Stop stops; a missing device is one
// message line. The device is ALSA's file plugin, which writes what it is given into a file: on
// Linux set up here in a HOME of the test's own, under Wine by scripts/windows.sh, which names
// the file in KORVEL_PLAYED (Wine plays through ALSA too).
#include "korvel/mainwindow.h"
#include "programrun.h"
#include "resultreader.h"
#include "testfiles.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#ifndef _WIN32
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

using testing_support::Bytes;

namespace {

constexpr std::size_t DISK = 819200;
constexpr int PLAY_MILLISECONDS = 60000; // a disk at 65,535 Hz takes 12.5 s where it is paced

[[maybe_unused]] void writeasoundrc(const std::filesystem::path& home, const std::string& device) {
    std::ofstream(home / ".asoundrc") << "pcm.!default " << device << "\n";
}

} // namespace

class PlayTest : public QObject, protected testing_support::WindowDriver {
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::filesystem::path played;
    Bytes samples;

    QPushButton* playbutton() { return child<QPushButton>("playButton"); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        const std::filesystem::path root = QString(dir.path()).toStdU16String();
#ifdef _WIN32
        played = qEnvironmentVariable("KORVEL_PLAYED").toStdU16String();
#else
        played = root / "played.raw";
        writeasoundrc(root, "{ type file; slave.pcm \"null\"; file \"" + played.string() +
                                "\"; format \"raw\" }");
        qputenv("HOME", QByteArray::fromStdString(root.string()));
#endif
        samples = testing_support::randombytes(2 * DISK + 10240, 11);
        testing_support::writebytes(root / "three.wav", testing_support::makewave(samples, 11025));
        std::filesystem::create_directory(root / "program");
        openwindow(root / "program");
        browse(root / "three.wav");
        QCOMPARE(messages().last(), QString("Total size: 3 ZAV-disks"));
        child<QLineEdit>("rateField")->setText("65535");
    }

    // Disk 2 whole, then the last disk with its padding: the bytes the disk will hold.
    void playsTheChosenDisksSampleBytes() {
        const auto* selector = child<QWidget>("diskSelector");
        QVERIFY(selector != nullptr);
        for (const int disk : {2, 3}) {
            QTest::keyClick(child<QWidget>("diskSelector"), Qt::Key_Up);
            std::filesystem::remove(played);
            QTest::mouseClick(playbutton(), Qt::LeftButton);
            QCOMPARE(playbutton()->text(), QString(MainWindow::STOP_PLAYING));
            QTRY_COMPARE_WITH_TIMEOUT(playbutton()->text(), QString(MainWindow::PLAY),
                                      PLAY_MILLISECONDS);
            QVERIFY2(!messages().last().startsWith("Cannot play"), qPrintable(messages().last()));
            if (played.empty()) {
                continue; // under Wine without a capture: Play ran without an error line
            }
            Bytes expected(samples.begin() + (disk - 1) * DISK,
                           samples.begin() + std::min<std::size_t>(disk * DISK, samples.size()));
            expected.resize(DISK, expected.back());
            const Bytes got = testing_support::readbytes(played);
#ifdef _WIN32
            // Wine's driver pads the stream with periods of silence of its own: the disk's bytes
            // are there whole and in order among them.
            QVERIFY(std::search(got.begin(), got.end(), expected.begin(), expected.end()) !=
                    got.end());
#else
            QCOMPARE(got.size(), expected.size());
            QVERIFY(got == expected);
#endif
        }
    }

    // A choice in the Sound dialog imports the recording again: Play gives the bytes zavconv
    // writes with the same option.
    void playsWhatTheSoundDialogMade() {
        const std::filesystem::path root = QString(dir.path()).toStdU16String();
        const auto compress = [](bool on) {
            return [on](QDialog& dialog) {
                dialog.findChild<QCheckBox*>("compressBox")->setChecked(on);
            };
        };
        choosesound(compress(true));
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), QString("Total size: 3 ZAV-disks"), 20000);
        QVERIFY(
            messages().contains("Converted from 11025 Hz mono 8-bit WAV to 11025 Hz 8-bit mono"));
        child<QLineEdit>("rateField")->setText("65535");
        std::filesystem::remove(played);
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(playbutton()->text(), QString(MainWindow::PLAY),
                                  PLAY_MILLISECONDS);
        const auto run = testing_support::runprogram(
            std::filesystem::path(KORVEL_BIN_DIR) / testing_support::programfile("zavconv"),
            {"-q", "--compress", "-o", "compressed", "three.wav"}, root);
        QCOMPARE(run.status, 0);
        const Bytes expected =
            testing_support::readdiskfolders(root / "compressed" / "result", 1).samples;
        QVERIFY(!std::equal(expected.begin(), expected.begin() + 1000, samples.begin()));
        if (!played.empty()) {
            const Bytes got = testing_support::readbytes(played);
#ifdef _WIN32
            QVERIFY(std::search(got.begin(), got.end(), expected.begin(), expected.end()) !=
                    got.end());
#else
            QVERIFY(got == expected);
#endif
        }
        // The first start's sound again, for the tests after.
        choosesound(compress(false));
        QTRY_COMPARE_WITH_TIMEOUT(messages().last(), QString("Total size: 3 ZAV-disks"), 20000);
        child<QLineEdit>("rateField")->setText("65535");
    }

    void stopStopsAndEscToo() {
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QCOMPARE(playbutton()->text(), QString(MainWindow::PLAY));
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(playbutton()->text(), QString(MainWindow::PLAY));
        QVERIFY(form->isVisible());
    }

    // Stop is at once at any rate Play takes, also when the device holds on to the samples: here
    // a pipe that nobody reads for two seconds, at 100 Hz, where one block of samples alone
    // lasts 20 s.
    void stopIsAtOnceAtLowRatesAndOnAStalledDevice() {
#ifdef _WIN32
        QSKIP("POSIX only: ALSA's configuration read again");
#else
        const std::filesystem::path root = QString(dir.path()).toStdString();
        const auto drained = root / "drained";
        writeasoundrc(root, "{ type file; slave.pcm \"null\"; file \"|sh -c 'sleep 2; cat "
                            ">/dev/null; touch " +
                                drained.string() + "'\"; format \"raw\" }");
        snd_config_update_free_global();
        auto* rate = child<QLineEdit>("rateField");
        const QString before = rate->text();
        rate->setText("100");
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QCOMPARE(playbutton()->text(), QString(MainWindow::STOP_PLAYING));
        QTest::qWait(300); // the pipe is full by now
        QElapsedTimer stopping;
        stopping.start();
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QVERIFY2(stopping.elapsed() < 1000, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(playbutton()->text(), QString(MainWindow::PLAY));
        // The device lets go once the pipe is read.
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(drained), 10000);
        rate->setText(before);
#endif
    }

    void aMissingDeviceIsOneMessageLine() {
#ifdef _WIN32
        QSKIP("POSIX only: ALSA's configuration read again");
#else
        writeasoundrc(QString(dir.path()).toStdString(), "{ type hw; card 99 }");
        snd_config_update_free_global();
        const auto before = messages().size();
        QTest::mouseClick(playbutton(), Qt::LeftButton);
        QCOMPARE(messages().size(), before + 1);
        QVERIFY2(messages().last().startsWith("Cannot play: no sound device ("),
                 qPrintable(messages().last()));
        QCOMPARE(playbutton()->text(), QString(MainWindow::PLAY));
#endif
    }

    void cleanupTestCase() {
        form.reset();
    }
};

QTEST_MAIN(PlayTest)
#include "play_test.moc"
