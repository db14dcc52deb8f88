/*
 * Opens one recording at a time and reports on it through signals. open() first drops the previous
 * recording, then either finishes the road at once or hands it to an ImportJob, whose finished
 * signal comes back through takejob(). Both ways meet in takeroad(), which stores the part and the
 * import folder, sends the report lines and has showloaded() set the rate and emit opened(). A
 * rate_ of 0 stands for no loaded wave, and a non-null job_ for an import under way.
 */
#include "korvel/loadedrecording.h"

#include "korvel/librarytexts.h"

namespace {

constexpr const char* IMPORT_FOLDER_PREFIX = "korvel-import-";

} // namespace

LoadedRecording::LoadedRecording(QObject* parent) : QObject(parent) {}

LoadedRecording::~LoadedRecording() {
    unload();
}

void LoadedRecording::unload() {
    // Deleting the job also nulls the QPointer, so importing() is false from here on and a second
    // unload() skips this block.
    if (job_) {
        job_->cancel();
        delete job_;
    }
    prep_.unload();
    rate_ = 0;
    part_ = {};
    importfolder_.reset(); // the wave of the last import goes with it
}

zav::RoadRequest windowroad(const std::filesystem::path& recording, int wantedrate,
                            const SoundChoice& sound, const zav::PartRequest& part) {
    zav::RoadRequest request;
    request.recording = recording;
    request.part = part;
    request.wanted = wantedrate;
    request.eight_bit_keeps_rate = false; // the Rate field's rate, where a disk header holds it
    request.settings.level = sound.level;
    request.settings.sound = sound.sound;
    request.settings.dither = sound.dither;
    request.folderprefix = IMPORT_FOLDER_PREFIX;
    // A part that is to be fitted is left without a fill rate. Otherwise the fill starts from the
    // wanted rate, or from DEFAULT_RATE when a header cannot hold that one.
    if (sound.fill && !part.fit) {
        request.part.fillfrom =
            zav::audioimport::fitsheader(wantedrate) ? wantedrate : zav::audioimport::DEFAULT_RATE;
    }
    return request;
}

void LoadedRecording::open(const std::filesystem::path& recording, int wantedrate,
                           const SoundChoice& sound, const zav::PartRequest& part) {
    unload();
    const zav::RoadRequest request = windowroad(recording, wantedrate, sound, part);
    if (request.part.any()) {
        // The part's search may decode the whole recording.
        startjob({request, std::nullopt});
        return;
    }
    const zav::RoadPlan planned = zav::planroad(prep_, request, {});
    switch (planned.plan.route) {
    case zav::RecordingPlan::Route::Import:
        // The plan already made goes along with the order, unlike the nullopt above, where nothing
        // has been planned yet.
        startjob({request, planned});
        return;
    case zav::RecordingPlan::Route::Refused:
        emit said(::said(planned.plan.refusalline(recording)));
        emit notopened();
        return;
    case zav::RecordingPlan::Route::AsItStands:
        takeroad(zav::finishroad(prep_, request, planned, {}));
        return;
    }
}

void LoadedRecording::startjob(ImportJob::Order order) {
    job_ = new ImportJob(std::move(order), this);
    connect(job_, &ImportJob::progress, this, &LoadedRecording::progress);
    connect(job_, &ImportJob::finished, this, &LoadedRecording::takejob);
    // job_ is set and connected by now, so a slot that asks importing() gets true, and the window
    // has its progress line before the first percentage arrives.
    emit importstarted();
    job_->start();
}

double LoadedRecording::secondsat(std::uint64_t sample) const {
    // The part's start counts in samples of the source, the argument in samples of the loaded
    // wave, so each is divided by its own rate. A part from sample 441000 at 44100 Hz starts at 10
    // s; sample 11025 of a 22050 Hz wave then lies at 10.5 s.
    const double partstart = part_.part && part_.sourcerate > 0
                                 ? static_cast<double>(part_.part->first) / part_.sourcerate
                                 : 0.0;
    return rate_ > 0 ? partstart + static_cast<double>(sample) / rate_ : partstart;
}

void LoadedRecording::takejob(ImportJob::Result result, const QString& error) {
    // A cancelled job emits nothing further, not even importended().
    if (result == ImportJob::Result::Cancelled || !job_) {
        return;
    }
    zav::RoadResult road;
    if (result == ImportJob::Result::Done) {
        // Result and prep are moved out while job_ still points to the job; it is cleared before
        // importended(), whose slots read importing() to enable the controls again.
        road = job_->takeresult();
        prep_ = job_->takeprep();
    }
    job_->deleteLater(); // it is the job's own signal that called
    job_ = nullptr;
    emit importended();
    switch (result) {
    case ImportJob::Result::Unreadable: // with the decoder's reason
    case ImportJob::Result::Damaged:
    case ImportJob::Result::Refused:
        emit said(error);
        emit notopened();
        return;
    case ImportJob::Result::Failed:
        emit failed(error);
        emit notopened();
        return;
    default:
        break;
    }
    takeroad(std::move(road));
}

void LoadedRecording::takeroad(zav::RoadResult result) {
    // Folder and part are stored before any signal goes out, since slots of opened() read the wave
    // and may call secondsat().
    importfolder_ = std::move(result.imported);
    part_ = result.part;
    for (const auto& line : {result.converted, result.loudness}) {
        if (line) {
            emit said(::said(*line));
        }
    }
    for (const zav::Message& line : result.levellines) {
        emit said(::said(line));
    }
    for (const auto& line : {result.trimmed, result.fitted}) {
        if (line) {
            emit said(::said(*line));
        }
    }
    showloaded({zav::DiskPrep::Outcome::Accepted, result.scan});
    for (const zav::Message& warning : result.warnings) {
        emit said(::said(warning));
    }
}

void LoadedRecording::showloaded(const zav::DiskPrep::Loaded& loaded) {
    if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
        // Set ahead of opened(), so that rate() already answers for the new wave in its slots.
        rate_ = loaded.scan.rate;
        emit opened(loaded.scan);
        return;
    }
    if (loaded.outcome == zav::DiskPrep::Outcome::Incorrect) {
        emit said(::said(zav::Message{zav::Say::IncorrectWave}));
    }
    emit notopened();
}
