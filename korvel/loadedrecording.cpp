#include "korvel/loadedrecording.h"

#include "zav/audio/recordingload.h"
#include "zav/format/systemtexts.h"
#include "zav/system/temporaryfolder.h"

namespace {

constexpr const char* IMPORT_FOLDER_PREFIX = "korvel-import-";

} // namespace

LoadedRecording::LoadedRecording(QObject* parent) : QObject(parent) {}

LoadedRecording::~LoadedRecording() {
    unload();
}

void LoadedRecording::unload() {
    if (job_) {
        job_->cancel();
        delete job_;
    }
    prep_.unload();
    importfolder_.reset(); // the wave of the last import goes with it
}

void LoadedRecording::open(const std::filesystem::path& recording, int wantedrate,
                           const SoundChoice& sound) {
    unload();
    zav::RateChoice rates;
    rates.wanted = wantedrate;
    rates.changeslevel = sound.changes();
    const zav::RecordingPlan plan = zav::planrecording(prep_, recording, rates);
    if (plan.route != zav::RecordingPlan::Route::Import) {
        showloaded(plan.scanned);
        for (const std::string& warning : plan.warnings(recording)) {
            emit said(warning);
        }
        return;
    }
    importfolder_ = std::make_unique<zav::TemporaryFolder>(IMPORT_FOLDER_PREFIX);
    importedwave_ = importfolder_->file(zav::IMPORTED_WAVE);
    conversionline_ = plan.conversionline();
    job_ = new ImportJob(recording, plan, importedwave_, sound, this);
    connect(job_, &ImportJob::progress, this, &LoadedRecording::progress);
    connect(job_, &ImportJob::finished, this, &LoadedRecording::takeimport);
    emit importstarted();
    job_->start();
}

void LoadedRecording::takeimport(ImportJob::Result result, const QString& error) {
    if (result == ImportJob::Result::Cancelled || !job_) {
        return;
    }
    const QStringList levellines = job_->levellines();
    job_->deleteLater(); // it is the job's own signal that called
    job_ = nullptr;
    emit importended();
    switch (result) {
    case ImportJob::Result::Unreadable:
        emit said(zav::INCORRECT_WAVE);
        return;
    case ImportJob::Result::Damaged:
        emit said(error.toStdString());
        return;
    case ImportJob::Result::Failed:
        emit failed(error);
        return;
    default:
        break;
    }
    zav::DiskPrep::Loaded loaded;
    try {
        loaded = prep_.loadwave(importedwave_);
    } catch (const std::exception& problem) {
        emit failed(QString::fromStdString(problem.what()));
        return;
    }
    if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
        emit said(conversionline_);
        for (const QString& line : levellines) {
            emit said(line.toStdString());
        }
    }
    showloaded(loaded);
}

void LoadedRecording::showloaded(const zav::DiskPrep::Loaded& loaded) {
    if (loaded.outcome == zav::DiskPrep::Outcome::Incorrect) {
        emit said(zav::INCORRECT_WAVE);
    } else if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
        emit opened(loaded.scan);
    }
}
