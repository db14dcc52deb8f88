/*
 * Carries a disk from request to result by signals rather than by blocking: startsave writes the
 * transfer file and starts a hand-over, and the signal that ends it comes back through
 * handover_finished. Whether round_ holds a value decides the way on, to saveended for a single
 * disk or to roundrunended, which with nextinround steps through a round. A start that fails at
 * once takes the same two ways without waiting for a signal. saveddisk_ and savedat_ are set
 * before each run, because the script removes the file they describe.
 */
#include "korvel/savesession.h"
#include "korvel/librarytexts.h"

#include "korvel/workfolder.h"
#include "zav/format/hobeta.h"
#include "zav/format/resultlayout.h"
#include "zav/format/systemtexts.h"
#include "zav/system/binaryfile.h"
#include "zav/write/diskmove.h"
#include "zav/write/diskprep.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

// Enough of a failed run's output to show the reason without filling the list; empty lines do not
// count.
constexpr int SCRIPT_OUTPUT_LINES = 3;

// ", disks 5 to 7 not saved", ", disk 7 not saved", or nothing when first lies past last.
QString notsavedrest(int first, int last) {
    // Happens when the disk that ended a round was its last: a failure at disk 8 of 8 asks for 9
    // to 8.
    if (first > last) {
        return {};
    }
    return first == last ? SaveSession::tr(", disk %1 not saved").arg(last)
                         : SaveSession::tr(", disks %1 to %2 not saved").arg(first).arg(last);
}

// "1 disk converted", "3 disks converted".
QString convertedcount(int count) {
    return count == 1 ? SaveSession::tr("1 disk converted")
                      : SaveSession::tr("%n disks converted", nullptr, count);
}

QString notsavedtext(int disk) {
    return (SaveSession::tr("Disk %1 not saved: a ZAV disk header numbers disks 1 to %2 only")
                .arg(disk)
                .arg(zav::LAST_DISK));
}

} // namespace

SaveSession::SaveSession(zav::DiskPrep& prep, std::filesystem::path workdir, HeaderReader header,
                         QObject* parent)
    : QObject(parent), prep_(prep), workdir_(std::move(workdir)), header_(std::move(header)) {}

void SaveSession::saveone(int disk) {
    // Refused before anything is written or started, so finished() arrives while this call is
    // still running.
    if (disk > zav::LAST_DISK) {
        emit said(notsavedtext(disk));
        emit finished(false);
        return;
    }
    // A value means that no hand-over is running and no signal will follow, so the save has to be
    // ended here.
    if (const std::optional<SaveEnd> ended = startsave(disk, (tr("Please wait, converting...")))) {
        saveended(*ended);
    }
}

std::optional<SaveSession::SaveEnd> SaveSession::startsave(int disk, const QString& waitline) {
    try {
        // Thrown to reach the handler below, so that a missing work folder is reported through
        // failed() like any other error.
        if (workdir_.empty()) {
            throw std::runtime_error(nouserfolder().toStdString());
        }
        // Read again for each disk: an edit made during a round goes into the disks still to come.
        const zav::HeaderTexts texts = header_();
        // What the header carries otherwise than typed (Cyrillic in Latin letters, a '?', a
        // cut) is said once.
        for (const zav::Message& line : zav::carriedlines(texts)) {
            // The English wording serves as the key, whatever language the window shows.
            const std::string english = zav::english(line);
            if (std::find(carriedsaid_.begin(), carriedsaid_.end(), english) ==
                carriedsaid_.end()) {
                carriedsaid_.push_back(english);
                emit said(::said(line));
            }
        }
        // The reason goes on the list here; NotSaved keeps saveended from adding a second line.
        if (!prep_.savetransfer(workdir_ / zav::TRANSFER_NAME, texts, disk)) {
            emit said(::said(zav::Message{zav::Say::ErrorReadingFile}));
            return SaveEnd::NotSaved;
        }
        emit said(waitline);
        saveddisk_ = disk;
        // The file's own time, not the clock's, is what the result files are later compared with.
        // It must be read before the script starts, which removes the file.
        savedat_ = std::filesystem::last_write_time(workdir_ / zav::TRANSFER_NAME);
        if (round_ && !round_->since) {
            round_->since = savedat_;
        }
        // Within a round the next run must not start while this one still works.
        // Within a round, or where the disk is moved on, the run must have finished.
        const bool waitforend = round_ || !folder_.empty();
        auto* handover = new ScriptHandOver(workdir_,
                                            waitforend ? ScriptHandOver::Until::RunEnded
                                                       : ScriptHandOver::Until::TransferGone,
                                            this);
        // start() emits nothing itself; its timer fires from the event loop, so the connections
        // made below are in time. For the same reason a hand-over that did not start can be
        // deleted directly.
        if (const std::optional<ScriptHandOver::Outcome> outcome = handover->start()) {
            delete handover;
            return *outcome == ScriptHandOver::Outcome::NotFound ? SaveEnd::NotFound
                                                                 : SaveEnd::NotStarted;
        }
        handover_ = handover;
        connect(handover_, &ScriptHandOver::finished, this, &SaveSession::handover_finished);
        connect(handover_, &ScriptHandOver::transfergone, this, &SaveSession::transfergone);
        connect(handover_, &ScriptHandOver::lingering, this, [this] {
            emit said((tr("%1: converted, waiting for the converter to finish")
                           .arg(roundtext(round_->next))));
        });
        emit started();
        return std::nullopt;
    } catch (const std::exception& error) {
        emit failed(saidof(error));
        return SaveEnd::NotSaved;
    }
}

QString SaveSession::failuretext(SaveEnd ended) {
    switch (ended) {
    case SaveEnd::NotFound:
        return tr("Converter not found!");
    case SaveEnd::NotStarted:
        return tr("Converter could not be started!");
    case SaveEnd::Failed:
        return tr("Converter failed!");
    case SaveEnd::NotSaved:
        // Seen only in a round's summary, as in "Disk 3 of 8: not saved"; the reason was given
        // before.
        return tr("not saved");
    case SaveEnd::Converted:
        break;
    }
    return {};
}

void SaveSession::handover_finished(ScriptHandOver::Outcome outcome, const QString& output) {
    // Cleared before the outcome is handled, since within a round that may start the next run and
    // set handover_ anew.
    if (handover_) {
        handover_->deleteLater(); // it is the hand-over's own signal that called
        handover_ = nullptr;
    }
    SaveEnd ended = SaveEnd::Converted;
    if (outcome == ScriptHandOver::Outcome::Failed) {
        // The script's last lines say why, before korvel's own.
        const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
        // Of 10 lines, mid starts at 7 and gives the last three; of 2 lines the start is held at 0
        // and both are said.
        for (const QString& line :
             lines.mid(std::max<qsizetype>(0, lines.size() - SCRIPT_OUTPUT_LINES))) {
            emit said(line.trimmed()); // the script's own, as it comes
        }
        ended = SaveEnd::Failed;
    }
    if (round_) {
        roundrunended(ended);
    } else {
        saveended(ended);
    }
}

bool SaveSession::movetofolder(int disk) {
    if (folder_.empty()) {
        return true;
    }
    try {
        zav::movedisk(workdir_ / zav::RESULT_FOLDER, disk, folder_);
        return true;
    } catch (const std::exception& error) {
        emit failed(saidof(error));
        return false;
    }
}

void SaveSession::saveended(SaveEnd ended) {
    // The move comes before any word of success, so a disk that could not be moved ends as not
    // saved, and the result is looked for where it now lies.
    if (ended == SaveEnd::Converted && !movetofolder(saveddisk_)) {
        ended = SaveEnd::NotSaved;
    }
    if (ended == SaveEnd::Converted) {
        emit said((tr("Ok, converted!")));
        show_result_folder(saveddisk_, savedat_);
    } else if (ended != SaveEnd::NotSaved) {
        emit said((failuretext(ended)));
    }
    emit finished(ended == SaveEnd::Converted);
}

void SaveSession::saveall(int first) {
    // saveall(3) with 8 disks gives last 8 and next 3. A first past the total ends at once with "0
    // disks converted".
    round_ = Round{first, prep_.disktotal(), first};
    nextinround();
}

void SaveSession::stop() {
    if (!round_ || round_->stopping) {
        return;
    }
    round_->stopping = true; // the run of the moment finishes; no further one starts
    endifconverted();
}

void SaveSession::transfergone() {
    if (round_) {
        round_->transfergone = true;
        endifconverted();
    }
}

void SaveSession::endifconverted() {
    // A disk to be moved on is waited for to the run's end.
    if (round_->stopping && round_->transfergone && folder_.empty()) {
        // The disk of the moment is converted; its run goes on without korvel.
        handover_->disconnect(this);
        handover_->deleteLater();
        handover_ = nullptr;
        // Counted like a run that ended by itself; nextinround then sees stopping. Stopped during
        // disk 2 of 5: "Stopped: 2 disks converted, disks 3 to 5 not saved".
        roundrunended(SaveEnd::Converted);
    }
}

QString SaveSession::roundtext(int disk) const {
    return tr("Disk %1 of %2").arg(disk).arg(prep_.disktotal());
}

void SaveSession::nextinround() {
    const Round& round = *round_;
    const int disk = round.next;
    const QString converted = convertedcount(round.converted);
    // Tested before stopping, so a stop during the last disk still ends as a complete round.
    if (disk > round.last) {
        endround(converted);
        return;
    }
    if (round.stopping) {
        endround(tr("Stopped: %1").arg(converted + notsavedrest(disk, round.last)));
        return;
    }
    // Tested before movedto, so the selector does not go to a disk that cannot be saved.
    if (disk > zav::LAST_DISK) {
        emit said(notsavedtext(disk));
        endround(converted + notsavedrest(disk, round.last));
        return;
    }
    emit movedto(disk);
    // startsave never returns Converted, so this call ends the round; the next disk is reached
    // only from a later signal, and the calls do not pile up.
    if (const std::optional<SaveEnd> ended =
            startsave(disk, (tr("%1: please wait, converting...").arg(roundtext(disk))))) {
        roundrunended(*ended);
    }
}

void SaveSession::roundrunended(SaveEnd ended) {
    Round& round = *round_;
    const int disk = round.next;
    if (ended == SaveEnd::Converted && !movetofolder(disk)) {
        ended = SaveEnd::NotSaved;
    }
    if (ended == SaveEnd::Converted) {
        // converted and next advance together, which makes next - 1 the last disk converted.
        // transfergone must be reset, or a stop would leave the next disk before its conversion.
        ++round.converted;
        ++round.next;
        round.transfergone = false;
        nextinround();
        return;
    }
    // The failed disk is named by itself and the rest counted from the one after: "Disk 3 of 5:
    // Converter failed!, disks 4 to 5 not saved".
    endround(tr("%1: %2").arg(roundtext(disk), failuretext(ended)) +
                 notsavedrest(disk + 1, round.last),
             false);
}

void SaveSession::endround(const QString& summary, bool succeeded) {
    emit said((summary));
    // Disks first to next - 1 were converted.
    if (round_->converted > 0) {
        // since is set whenever a disk was converted, because startsave stores it before the first
        // run.
        show_result_folder(round_->next - 1, *round_->since);
    }
    emit finished(succeeded);
}

// The shipped script leaves the disk in result/; say where, when the files of the disk saved
// last are there.
void SaveSession::show_result_folder(int disk, std::filesystem::file_time_type since) {
    std::filesystem::path result = workdir_ / zav::RESULT_FOLDER;
    if (!folder_.empty()) {
        result /= folder_;
    }
    // One file of the disk's first half stands for the whole disk.
    const std::filesystem::path header =
        zav::halffolder(result, disk, 1) / zav::hobeta::filename(zav::HOBETA_NAME, '1');
    std::error_code error;
    const auto written = std::filesystem::last_write_time(header, error);
    // A file left by an earlier save is older than since and is passed over; a missing one sets
    // error and nothing is said.
    if (!error && written >= since) {
        emit said((tr("Result in %1").arg(QString::fromStdString(zav::displaypath(result)))));
    }
}
