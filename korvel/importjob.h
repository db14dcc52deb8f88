// One import of a recording into an 8-bit mono wave, run off the window's thread so that the
// window stays alive; it reports its progress and its end through signals.
#pragma once

#include "korvel/soundchoice.h"
#include "zav/audio/recordingload.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <thread>

class ImportJob : public QObject {
    Q_OBJECT

public:
    enum class Result { Done, Unreadable, Damaged, Failed, Cancelled };
    Q_ENUM(Result)

    ImportJob(std::filesystem::path recording, zav::RecordingPlan plan, std::filesystem::path wave,
              SoundChoice sound, QObject* parent = nullptr);
    // Cancels a running import and waits for it to stop.
    ~ImportJob() override;
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    void start();
    // Asks the import to stop and waits until it has; finished() then reports Cancelled.
    void cancel();

    // After a Done: the line that says how many samples the level clipped, or nothing.
    // What the import did to the level, where a person should hear of it.
    QStringList levellines() const { return levellines_; }

signals:
    void progress(int percent);
    // error holds the reason for Unreadable, Damaged and Failed.
    void finished(ImportJob::Result result, const QString& error);

private:
    void run();

    std::filesystem::path recording_;
    zav::RecordingPlan plan_;
    std::filesystem::path wave_;
    SoundChoice sound_;
    QStringList levellines_; // written before finished(Done) is sent, read after it arrives
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};
