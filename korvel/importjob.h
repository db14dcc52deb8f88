// One import of a recording into an 8-bit mono wave, run off the window's thread so that the
// window stays alive; it reports its progress and its end through signals. A part asked of the
// recording (a range, its silence left out, a fit into some disks) is found on that thread too,
// as it may decode the whole recording; a wave taken as it stands is then only cut, by the
// window's thread, from what the job found.
#pragma once

#include "korvel/soundchoice.h"
#include "zav/audio/recordingload.h"
#include "zav/audio/recordingpart.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <thread>

class ImportJob : public QObject {
    Q_OBJECT

public:
    enum class Result { Done, Unreadable, Damaged, Failed, Refused, Cancelled };
    Q_ENUM(Result)

    // What to import: the recording as planned with rates; with a part asked, the plan is made
    // again where the fit chooses another rate.
    struct Order {
        std::filesystem::path recording;
        zav::RecordingPlan plan;
        zav::RateChoice rates;
        zav::PartRequest part;
        SoundChoice sound;
        std::filesystem::path wave; // where the imported wave goes
    };

    explicit ImportJob(Order order, QObject* parent = nullptr);
    // Cancels a running import and waits for it to stop.
    ~ImportJob() override;
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    void start();
    // Asks the import to stop and waits until it has; finished() then reports Cancelled.
    void cancel();

    // Read after finished(Done) has arrived:
    // What the import did to the level, where a person should hear of it.
    QStringList levellines() const { return levellines_; }
    // "Converted from ...", or empty where nothing was imported.
    QString conversionline() const { return conversionline_; }
    // The part found; its frames are the recording's own.
    const zav::PartChoice& part() const { return part_; }
    // Whether the wave is taken as it stands (only cut to the part): nothing was imported.
    bool asitstands() const { return asitstands_; }

signals:
    void progress(int percent);
    // error holds the reason for Unreadable, Damaged, Failed and Refused (a part that cannot be
    // had: a line for the list).
    void finished(ImportJob::Result result, const QString& error);

private:
    void run();
    void importpart();

    Order order_;
    // Written before finished() is sent, read after it arrives.
    QStringList levellines_;
    QString conversionline_;
    zav::PartChoice part_;
    bool asitstands_ = false;
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};
