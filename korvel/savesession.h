// One Save, or one round of Save all, through the converter script: for each disk the transfer
// file is written with the header texts of that moment and handed to a run of the script, which
// is waited for; a round goes on disk after disk until the last, a failure, or a stop asked for.
// It says what happens through signals, finished() always last, and is done with then.
#pragma once

#include "korvel/scripthandover.h"
#include "zav/format/diskheader.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zav {
class DiskPrep;
}

class SaveSession : public QObject {
    Q_OBJECT

public:
    // The Track name, Time and Rate fields' texts as they are when a disk's transfer file is
    // written.
    using HeaderReader = std::function<zav::HeaderTexts()>;

    // prep holds the loaded wave, which must stay loaded while the session lives; workdir is the
    // folder of the transfer file and the script.
    SaveSession(zav::DiskPrep& prep, std::filesystem::path workdir, HeaderReader header,
                QObject* parent = nullptr);

    // The disks of this session go on into folder under result once the script has written
    // them (a recording of an album); each run is then waited for to its end.
    void setfolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // Saves disk: "Please wait, converting...", then how it went.
    void saveone(int disk);
    // Saves every disk from first to the last, one run of the script after another.
    void saveall(int first);
    // Ends a round once the disk of the moment is saved: at once, when it is converted and only
    // its run goes on (which finishes without korvel).
    void stop();

    bool isround() const { return round_.has_value(); }
    bool stopping() const { return round_ && round_->stopping; }

signals:
    // A line for the list.
    void said(const QString& line); // in the window's language
    // The round goes on to disk: the selector follows.
    void movedto(int disk);
    // A run of the script is waited for.
    void started();
    // A reason of the machine's why a disk was not saved (the error box).
    void failed(const QString& error);
    // The last thing said; succeeded is false when it ended in a failure.
    void finished(bool succeeded);

private:
    // A round of Save all: the disks from first to last, one run of the script after another.
    struct Round {
        int first;
        int last;
        int next;                  // the disk being saved, or the next one
        int converted = 0;         // disks whose run has converted them
        bool stopping = false;     // ends once the current run has finished
        bool transfergone = false; // the disk of the moment is converted, its run goes on
        std::optional<std::filesystem::file_time_type> since{}; // the first transfer file's time
    };
    // How a Save of one disk ended.
    enum class SaveEnd { Converted, NotSaved, NotFound, NotStarted, Failed };

    // Writes the transfer file of disk and starts a run of the script, waitline on the list:
    // nothing while the run goes on (handover_finished follows), else how the Save ended at once
    // (NotSaved: the wave could not be read, said on the list or through failed()).
    std::optional<SaveEnd> startsave(int disk, const QString& waitline);
    void handover_finished(ScriptHandOver::Outcome outcome, const QString& output);
    void saveended(SaveEnd ended);
    void nextinround();
    void roundrunended(SaveEnd ended);
    void transfergone();
    // A round asked to stop whose disk of the moment is converted ends at once.
    void endifconverted();
    void endround(const QString& summary, bool succeeded = true);
    // Moves a converted disk into the session's folder, where it has one; false (said through
    // failed()) when it could not be.
    bool movetofolder(int disk);
    // Says where the result lies when the files of disk were written since then.
    void show_result_folder(int disk, std::filesystem::file_time_type since);
    QString roundtext(int disk) const;
    static QString failuretext(SaveEnd ended);

    zav::DiskPrep& prep_;
    std::filesystem::path workdir_;
    std::filesystem::path folder_; // under result, for a recording of an album
    HeaderReader header_;
    std::vector<std::string> carriedsaid_; // the header's texts said to differ from the fields
    QPointer<ScriptHandOver> handover_;    // the run waited for, if any
    int saveddisk_ = 0;
    std::filesystem::file_time_type savedat_;
    std::optional<Round> round_;
};
