#include "korvel/importjob.h"

#include "korvel/librarytexts.h"

ImportJob::ImportJob(Order order, QObject* parent) : QObject(parent), order_(std::move(order)) {}

ImportJob::~ImportJob() {
    cancel();
}

void ImportJob::start() {
    thread_ = std::thread([this] { run(); });
}

void ImportJob::cancel() {
    cancelled_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

// On the import's own thread: the signals reach the window through its event loop.
void ImportJob::run() {
    try {
        importpart();
    } catch (const zav::audioimport::Cancelled&) {
        emit finished(Result::Cancelled, {});
    } catch (const zav::audioimport::DamagedError& error) {
        emit finished(Result::Damaged, said(error.message()));
    } catch (const zav::audioimport::UnreadableError& error) {
        emit finished(Result::Unreadable, said(error.message()));
    } catch (const std::exception& error) {
        emit finished(Result::Failed, saidof(error));
    }
}

void ImportJob::importpart() {
    // A search that decodes the recording (for its silence, or for a length it does not announce)
    // takes the first half of the progress line, the import the rest.
    constexpr int HALF = 50;
    bool searched = false;
    const zav::audioimport::Watch watch{[this, &searched](int percent) {
                                            searched = true;
                                            emit progress(percent / 2);
                                        },
                                        &cancelled_};
    zav::audioimport::Settings settings;
    settings.progress = [this, &searched](int percent) {
        emit progress(searched ? HALF + percent / 2 : percent);
    };
    settings.cancelled = &cancelled_;
    settings.level = order_.sound.level;
    settings.sound = order_.sound.sound;
    settings.dither = order_.sound.dither;
    zav::RecordingPlan plan = order_.plan;
    if (order_.part.any()) {
        zav::Message refusal{zav::Say::IncorrectWave};
        const std::optional<zav::PartChoice> part =
            zav::choosepart(order_.recording, order_.part, refusal, watch);
        if (!part) {
            emit finished(Result::Refused, said(refusal));
            return;
        }
        part_ = *part;
        if (part_.rate) {
            order_.rates.forced = part_.rate;
            zav::DiskPrep scratch;
            plan = zav::planrecording(scratch, order_.recording, order_.rates);
        }
        if (part_.part) {
            settings.range = *part_.part;
        }
        if (cancelled_) {
            throw zav::audioimport::Cancelled();
        }
    }
    if (plan.route != zav::RecordingPlan::Route::Import) {
        asitstands_ = true;
        emit finished(Result::Done, {});
        return;
    }
    conversionline_ = said(plan.conversionline());
    const zav::audioimport::LevelReport level =
        zav::importrecording(order_.recording, plan, settings, order_.wave);
    if (const std::optional<zav::Message> loudness = level.loudnessline()) {
        levellines_ << said(*loudness);
    }
    for (const zav::Message& line : level.lines()) {
        levellines_ << said(line);
    }
    emit finished(Result::Done, {});
}
