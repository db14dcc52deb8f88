// The road from a recording to its wave, taken off the window's thread so that the window stays
// alive: the part's search and the import may each decode the whole recording. It reports its
// progress and its end through signals, and works on a disk preparation of its own, which the
// window takes over when it is done.
#pragma once

#include "zav/audio/recordingroad.h"
#include "zav/write/diskprep.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

class ImportJob : public QObject {
    Q_OBJECT

public:
    enum class Result { Done, Unreadable, Damaged, Failed, Refused, Cancelled };
    Q_ENUM(Result)

    // The road asked for; where the window has planned it already, the rest of it.
    struct Order {
        zav::RoadRequest request;
        std::optional<zav::RoadPlan> planned;
    };

    explicit ImportJob(Order order, QObject* parent = nullptr);
    // Cancels a running job and waits for it to stop.
    ~ImportJob() override;
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    void start();
    // Asks the job to stop and waits until it has; finished() then reports Cancelled.
    void cancel();

    // Taken after finished(Done) has arrived: where the road ended, and the disks of its wave.
    zav::RoadResult takeresult() { return std::move(result_); }
    zav::DiskPrep takeprep() { return std::move(prep_); }

signals:
    void progress(int percent);
    // error holds the reason for Unreadable, Damaged, Failed and Refused (a part that cannot be
    // had: a line for the list).
    void finished(ImportJob::Result result, const QString& error);

private:
    void run();

    Order order_;
    // Written before finished() is sent, read after it arrives.
    zav::DiskPrep prep_;
    zav::RoadResult result_;
    std::atomic<bool> cancelled_{false};
    std::thread thread_;
};
