#include "korvel/loadedrecording.h"

#include "korvel/librarytexts.h"

#include "zav/audio/recordingload.h"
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
    rate_ = 0;
    importfolder_.reset(); // the wave of the last import goes with it
}

void LoadedRecording::open(const std::filesystem::path& recording, int wantedrate,
                           const SoundChoice& sound, const zav::PartRequest& part) {
    unload();
    part_ = {};
    request_ = part;
    recording_ = recording;
    zav::RateChoice rates;
    rates.wanted = wantedrate;
    rates.changeslevel = sound.changes();
    plan_ = zav::planrecording(prep_, recording, rates);
    const bool whole = !part.any() && plan_.route == zav::RecordingPlan::Route::AsItStands;
    if (plan_.route == zav::RecordingPlan::Route::Refused || whole) {
        showloaded(plan_.scanned);
        for (const zav::Message& warning : plan_.warnings(recording)) {
            emit said(::said(warning));
        }
        return;
    }
    importfolder_ = std::make_unique<zav::TemporaryFolder>(IMPORT_FOLDER_PREFIX);
    importedwave_ = importfolder_->file(zav::IMPORTED_WAVE);
    job_ = new ImportJob({recording, plan_, rates, part, sound, importedwave_}, this);
    connect(job_, &ImportJob::progress, this, &LoadedRecording::progress);
    connect(job_, &ImportJob::finished, this, &LoadedRecording::takeimport);
    emit importstarted();
    job_->start();
}

double LoadedRecording::secondsat(std::uint64_t sample) const {
    const double partstart = part_.part && part_.sourcerate > 0
                                 ? static_cast<double>(part_.part->first) / part_.sourcerate
                                 : 0.0;
    return rate_ > 0 ? partstart + static_cast<double>(sample) / rate_ : partstart;
}

void LoadedRecording::takeimport(ImportJob::Result result, const QString& error) {
    if (result == ImportJob::Result::Cancelled || !job_) {
        return;
    }
    const QStringList levellines = job_->levellines();
    const bool asitstands = job_->asitstands();
    conversionline_ = job_->conversionline();
    part_ = job_->part();
    job_->deleteLater(); // it is the job's own signal that called
    job_ = nullptr;
    emit importended();
    if (result != ImportJob::Result::Done) {
        // A wave taken as it stands was loaded with its plan: only a part of it may be saved.
        prep_.unload();
    }
    switch (result) {
    case ImportJob::Result::Unreadable:
        emit said(::said(zav::Message{zav::Say::IncorrectWave}));
        return;
    case ImportJob::Result::Damaged:
    case ImportJob::Result::Refused:
        emit said(error);
        return;
    case ImportJob::Result::Failed:
        emit failed(error);
        return;
    default:
        break;
    }
    zav::DiskPrep::Loaded loaded;
    try {
        loaded = asitstands ? cutloaded() : prep_.loadwave(importedwave_);
    } catch (const std::exception& problem) {
        emit failed(saidof(problem));
        return;
    }
    if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
        if (!conversionline_.isEmpty()) {
            emit said(conversionline_);
        }
        for (const QString& line : levellines) {
            emit said(line);
        }
        if (part_.trimline) {
            emit said(::said(*part_.trimline));
        }
        if (request_.fit) {
            emit said(::said(zav::fittedline(*request_.fit, loaded.scan.rate)));
        }
    }
    showloaded(loaded);
}

zav::DiskPrep::Loaded LoadedRecording::cutloaded() {
    zav::DiskPrep::Loaded loaded = plan_.scanned;
    if (part_.part) {
        loaded.scan =
            zav::withrange(loaded.scan, static_cast<std::int32_t>(part_.part->first),
                           static_cast<std::int32_t>(*part_.part->end - part_.part->first));
        prep_.cutto(loaded.scan);
    }
    for (const zav::Message& warning : plan_.warnings(recording_)) {
        emit said(::said(warning));
    }
    return loaded;
}

void LoadedRecording::showloaded(const zav::DiskPrep::Loaded& loaded) {
    if (loaded.outcome == zav::DiskPrep::Outcome::Incorrect) {
        emit said(::said(zav::Message{zav::Say::IncorrectWave}));
    } else if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
        rate_ = loaded.scan.rate;
        emit opened(loaded.scan);
    }
}
