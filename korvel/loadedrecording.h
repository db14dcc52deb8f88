// The recording the window has open: the scanned wave its disks are cut from and, for a recording
// that is not an 8-bit mono wave, the import that makes that wave in a temporary folder of its
// own. The imported wave lives exactly as long as it is the loaded one. What happens is said
// through signals, in the order the list shows it.
#pragma once

#include "korvel/importjob.h"
#include "korvel/soundchoice.h"
#include "zav/audio/recordingroad.h"
#include "zav/format/wavescan.h"
#include "zav/write/diskprep.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <memory>

// The road the window takes with a recording: imported at wantedrate where a disk header holds
// it, with the sound chosen, the part asked for.
zav::RoadRequest windowroad(const std::filesystem::path& recording, int wantedrate,
                            const SoundChoice& sound, const zav::PartRequest& part);

class LoadedRecording : public QObject {
    Q_OBJECT

public:
    explicit LoadedRecording(QObject* parent = nullptr);
    // Stops an import still running; the imported wave goes with it.
    ~LoadedRecording() override;
    LoadedRecording(const LoadedRecording&) = delete;
    LoadedRecording& operator=(const LoadedRecording&) = delete;

    // Lets go of what was loaded and takes the library's road with recording: a wave the scan
    // takes is loaded at once (opened(), then its warnings), anything else is imported at
    // wantedrate where a disk header holds it, with the sound chosen, off the window's thread
    // (importstarted(), progress(), importended(), then the lines and opened() or a refusal's
    // line or failed()). With a part asked for, the whole road runs off the window's thread, as
    // the part's search may decode the recording. Raises what the recording's plan raises (a
    // missing file, an unreadable folder), for the error box.
    void open(const std::filesystem::path& recording, int wantedrate, const SoundChoice& sound,
              const zav::PartRequest& part = {});
    // Stops an import and lets go of the wave.
    void unload();

    bool importing() const { return !job_.isNull(); }
    // Where sample of the loaded wave lies in the recording, in seconds from its start (the
    // loaded wave may be a part of it).
    double secondsat(std::uint64_t sample) const;
    // The loaded wave's rate; 0 when none is loaded.
    int rate() const { return rate_; }
    // The loaded wave's disks.
    zav::DiskPrep& prep() { return prep_; }
    const zav::DiskPrep& prep() const { return prep_; }

signals:
    void importstarted();
    void progress(int percent);
    // The import has ended, one way or another; what it came to follows.
    void importended();
    // A line for the list: the scan's refusal, the conversion done, what the level did, a
    // warning about the wave.
    void said(const QString& line); // in the window's language
    // The wave is loaded, with its scan.
    void opened(const zav::WaveScan& scan);
    // The import failed for a reason of the machine's (the error box).
    void failed(const QString& error);
    // The recording could not be loaded (after its line or failed()): no wave is loaded.
    void notopened();

private:
    // Starts the road, or its rest, off the window's thread.
    void startjob(ImportJob::Order order);
    void takejob(ImportJob::Result result, const QString& error);
    // Says where the road ended and shows its wave.
    void takeroad(zav::RoadResult result);
    void showloaded(const zav::DiskPrep::Loaded& loaded);

    zav::DiskPrep prep_;
    std::unique_ptr<zav::TemporaryFolder> importfolder_; // holds the imported wave
    QPointer<ImportJob> job_;
    zav::PartChoice part_; // of the loaded wave
    int rate_ = 0;
};
