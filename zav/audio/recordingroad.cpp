#include "zav/audio/recordingroad.h"

#include "zav/audio/recordingload.h"

namespace zav {

namespace {

constexpr int HALF = 50;

} // namespace

std::optional<RoadResult> takeroad(DiskPrep& prep, const RoadRequest& request,
                                   const audioimport::Watch& watch, Message& refusal) {
    bool searched = false;
    audioimport::Watch search = watch;
    if (watch.progress) {
        search.progress = [&watch, &searched](int percent) {
            searched = true;
            watch.progress(percent / 2);
        };
    }
    const std::optional<PartChoice> selection =
        choosepart(request.recording, request.part, refusal, search);
    if (!selection) {
        return std::nullopt;
    }
    const audioimport::Settings& asked = request.settings;
    RateChoice rates;
    rates.forced = selection->rate ? selection->rate : request.resample;
    rates.wanted = audioimport::DEFAULT_RATE;
    rates.eight_bit_keeps_rate = true;
    rates.changeslevel = asked.level.changes() || asked.sound.changes();
    const RecordingPlan plan = planrecording(prep, request.recording, rates);
    RoadResult result;
    result.warnings = plan.warnings(request.recording);
    result.trimmed = selection->trimline;
    switch (plan.route) {
    case RecordingPlan::Route::AsItStands:
        result.scan = plan.scanned.scan;
        if (const auto& part = selection->part) {
            // The samples of the part, byte for byte, as the wave holds them.
            result.scan = withrange(plan.scanned.scan, static_cast<std::int32_t>(part->first),
                                    static_cast<std::int32_t>(*part->end - part->first));
            prep.cutto(result.scan);
        }
        return result;
    case RecordingPlan::Route::Refused:
        throw audioimport::UnreadableError(plan.reason);
    case RecordingPlan::Route::Import:
        break;
    }
    result.imported = std::make_unique<TemporaryFolder>(request.folderprefix);
    const std::filesystem::path wave = result.imported->file(IMPORTED_WAVE);
    audioimport::Settings settings = asked;
    if (selection->part) {
        settings.range = *selection->part;
    }
    settings.cancelled = watch.cancelled;
    if (watch.progress) {
        settings.progress = [&watch, &searched](int percent) {
            watch.progress(searched ? HALF + percent / 2 : percent);
        };
    }
    const audioimport::LevelReport level = importrecording(request.recording, plan, settings, wave);
    result.levellines = level.lines();
    result.loudness = level.loudnessline();
    result.converted = plan.conversionline();
    const DiskPrep::Loaded loaded = prep.loadwave(wave);
    if (loaded.outcome != DiskPrep::Outcome::Accepted) {
        throw audioimport::UnreadableError(
            Message{Say::UnreadableReason, {File{request.recording}, Phrase{Say::IncorrectWave}}});
    }
    result.scan = loaded.scan;
    return result;
}

} // namespace zav
