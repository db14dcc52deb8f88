// A Save and a round of Save all on their own, without a window: what they say and in which
// order, the header texts read at the moment each disk's transfer file is written, and
// finished() said once, last.
#include "korvel/savesession.h"
#include "programrun.h"
#include "testfiles.h"
#include "zav/write/diskprep.h"

#include <QtTest>

#include <cstddef>
#include <fstream>
#include <memory>

using testing_support::Bytes;

namespace {

constexpr std::size_t DISK = 819200;

// Everything a session says, one line each: "said: ...", "moved to 2", "started", "failed: ...",
// "finished: 1".
std::shared_ptr<QStringList> listen(SaveSession& session) {
    auto heard = std::make_shared<QStringList>();
    QObject::connect(&session, &SaveSession::said,
                     [heard](const QString& line) { *heard << "said: " + line; });
    QObject::connect(&session, &SaveSession::movedto,
                     [heard](int disk) { *heard << "moved to " + QString::number(disk); });
    QObject::connect(&session, &SaveSession::started, [heard] { *heard << "started"; });
    QObject::connect(&session, &SaveSession::failed,
                     [heard](const QString& error) { *heard << "failed: " + error; });
    QObject::connect(&session, &SaveSession::finished, [heard](bool succeeded) {
        *heard << "finished: " + QString::number(succeeded);
    });
    return heard;
}

} // namespace

class SaveSessionTest : public QObject {
    Q_OBJECT

private:
    testing_support::TempDir dir;
    zav::DiskPrep prep;

private slots:
    void initTestCase() {
        const auto wave = dir.path() / "two.wav";
        testing_support::writebytes(
            wave, testing_support::makewave(testing_support::randombytes(DISK + 5000, 3), 11025));
        QCOMPARE(prep.loadwave(wave).outcome, zav::DiskPrep::Outcome::Accepted);
    }

    // Nothing to wait for: the session ends within the call, finished() last.
    void aMissingScriptEndsWithinTheCall() {
        const auto work = dir.path() / "empty";
        std::filesystem::create_directory(work);
        SaveSession session(prep, work, [] { return zav::HeaderTexts{"T", "TIME: 1", "11025"}; });
        const auto heard = listen(session);
        session.saveone(1);
        QCOMPARE(*heard, (QStringList{"said: Please wait, converting...",
                                      "said: Converter not found!", "finished: 0"}));
    }

    // A round: disk by disk, each transfer file with the texts of its own moment.
    void aRoundReadsTheFieldsAtEachDisk() {
        if (!testing_support::posixshell()) {
            QSKIP("POSIX only: the converter stand-in is a shell script");
        }
        const auto work = dir.path() / "round";
        std::filesystem::create_directory(work);
        {
            std::ofstream script(work / "conv.bat");
            script << "#!/bin/sh\nmv tempdisk.dat \"kept$(ls | grep -c '^kept')\"\n";
        }
        int reads = 0;
        SaveSession session(prep, work, [&reads] {
            ++reads;
            return zav::HeaderTexts{"Side " + std::to_string(reads), "TIME: 1", "11025"};
        });
        const auto heard = listen(session);
        session.saveall(1);
        QTRY_VERIFY_WITH_TIMEOUT(heard->contains("finished: 1"), 20000);
        QCOMPARE(*heard, (QStringList{"moved to 1", "said: Disk 1 of 2: please wait, converting...",
                                      "started", "moved to 2",
                                      "said: Disk 2 of 2: please wait, converting...", "started",
                                      "said: 2 disks converted", "finished: 1"}));
        for (const int disk : {1, 2}) {
            const Bytes kept =
                testing_support::readbytes(work / ("kept" + std::to_string(disk - 1)));
            const auto name = kept.begin() + offsetof(zav::ZavHeader, name);
            const std::string text(name, name + 6);
            QCOMPARE(QString::fromStdString(text), "Side " + QString::number(disk));
        }
    }
};

QTEST_MAIN(SaveSessionTest)
#include "savesession_test.moc"
