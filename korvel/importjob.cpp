#include "korvel/importjob.h"

ImportJob::ImportJob(std::filesystem::path recording, zav::RecordingPlan plan,
                     std::filesystem::path wave, SoundChoice sound, QObject* parent)
    : QObject(parent), recording_(std::move(recording)), plan_(std::move(plan)),
      wave_(std::move(wave)), sound_(sound) {}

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
    zav::audioimport::Settings settings;
    settings.progress = [this](int percent) { emit progress(percent); };
    settings.cancelled = &cancelled_;
    settings.level = sound_.level;
    settings.sound = sound_.sound;
    settings.dither = sound_.dither;
    try {
        const zav::audioimport::LevelReport level =
            zav::importrecording(recording_, plan_, settings, wave_);
        if (const std::optional<std::string> loudness = level.loudnessline()) {
            levellines_ << QString::fromStdString(*loudness);
        }
        for (const std::string& line : level.lines()) {
            levellines_ << QString::fromStdString(line);
        }
        emit finished(Result::Done, {});
    } catch (const zav::audioimport::Cancelled&) {
        emit finished(Result::Cancelled, {});
    } catch (const zav::audioimport::DamagedError& error) {
        emit finished(Result::Damaged, QString::fromStdString(error.what()));
    } catch (const zav::audioimport::UnreadableError& error) {
        emit finished(Result::Unreadable, QString::fromStdString(error.what()));
    } catch (const std::exception& error) {
        emit finished(Result::Failed, QString::fromStdString(error.what()));
    }
}
