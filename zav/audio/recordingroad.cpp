/*
 * Turns a request into a wave loaded in prep, along with the messages to show about it. planroad
 * settles the part before the rate, because a fitted rate depends on the part's length. Its
 * RoadPlan then goes to finishroad, which cuts or imports, or to plannedscan, which works out the
 * resulting scan without importing. finishroad needs the same prep that planroad used, since a
 * wave taken as it stands is already loaded there. A part that cannot be had comes back as a
 * message, while an unreadable recording is thrown.
 */
#include "zav/audio/recordingroad.h"

#include <algorithm>
#include <cstdint>

namespace zav {

namespace {

constexpr int HALF = 50;

} // namespace

RoadPlan planroad(DiskPrep& prep, const RoadRequest& request, const audioimport::Watch& watch) {
    RoadPlan planned;
    audioimport::Watch search = watch;
    if (watch.progress) {
        // The first report marks the search as one that decodes, so a search that reports nothing
        // leaves the import the full scale. A search at 80 percent shows as 40.
        search.progress = [&watch, &planned](int percent) {
            planned.searched = true;
            watch.progress(percent / 2);
        };
    }
    Message refusal{Say::IncorrectWave};
    std::optional<PartChoice> part = choosepart(request.recording, request.part, refusal, search);
    if (!part) {
        planned.refused = refusal;
        return planned;
    }
    planned.part = std::move(*part);
    const audioimport::Settings& asked = request.settings;
    RateChoice rates;
    // A fitted rate wins over the one asked for; with neither, forced stays empty.
    rates.forced = planned.part.rate ? planned.part.rate : request.resample;
    rates.wanted = request.wanted;
    rates.eight_bit_keeps_rate = request.eight_bit_keeps_rate;
    rates.changeslevel = asked.level.changes() || asked.sound.changes();
    planned.plan = planrecording(prep, request.recording, rates);
    if (watch.cancelled && *watch.cancelled) {
        throw audioimport::Cancelled();
    }
    return planned;
}

RoadResult finishroad(DiskPrep& prep, const RoadRequest& request, const RoadPlan& planned,
                      const audioimport::Watch& watch) {
    const RecordingPlan& plan = planned.plan;
    RoadResult result;
    result.part = planned.part;
    result.warnings = plan.warnings(request.recording);
    result.trimmed = planned.part.trimline;
    const std::optional<audioimport::FrameRange>& part = planned.part.part;
    switch (plan.route) {
    case RecordingPlan::Route::AsItStands:
        result.scan = plan.scanned.scan;
        // Every part choosepart returns has its end set, and the end is exclusive: 8000 to 24000
        // gives a length of 16000.
        if (part) {
            // The samples of the part, byte for byte, as the wave holds them.
            result.scan = withrange(plan.scanned.scan, static_cast<std::int32_t>(part->first),
                                    static_cast<std::int32_t>(*part->end - part->first));
            prep.cutto(result.scan);
        }
        break;
    case RecordingPlan::Route::Refused:
        throw audioimport::UnreadableError(plan.reason);
    case RecordingPlan::Route::Import: {
        // The result owns the folder, so the caller must keep the result for as long as the wave
        // file is needed.
        result.imported = std::make_unique<TemporaryFolder>(request.folderprefix);
        const std::filesystem::path wave = result.imported->file(IMPORTED_WAVE);
        audioimport::Settings settings = request.settings;
        if (part) {
            settings.range = *part;
        }
        settings.cancelled = watch.cancelled;
        if (watch.progress) {
            const bool searched = planned.searched;
            settings.progress = [&watch, searched](int percent) {
                // After a search, 60 percent of the import shows as 50 + 30 = 80.
                watch.progress(searched ? HALF + percent / 2 : percent);
            };
        }
        const audioimport::LevelReport level =
            importrecording(request.recording, plan, settings, wave);
        result.converted = plan.conversionline();
        result.loudness = level.loudnessline();
        result.levellines = level.lines();
        const DiskPrep::Loaded loaded = prep.loadwave(wave);
        if (loaded.outcome != DiskPrep::Outcome::Accepted) {
            // Names the recording the person gave, not the temporary wave.
            throw audioimport::UnreadableError(Message{
                Say::UnreadableReason, {File{request.recording}, Phrase{Say::IncorrectWave}}});
        }
        result.scan = loaded.scan;
        break;
    }
    }
    if (request.part.fit || request.part.fillfrom) {
        // A fill names no number of disks, so the count comes from the finished scan.
        result.fitted =
            fittedline(request.part.fit.value_or(result.scan.disktotal), result.scan.rate);
    }
    return result;
}

WaveScan plannedscan(const RoadPlan& planned, const RoadRequest& request,
                     const audioimport::Watch& watch) {
    const RecordingPlan& plan = planned.plan;
    const std::optional<audioimport::FrameRange>& part = planned.part.part;
    if (plan.route == RecordingPlan::Route::AsItStands) {
        return part ? withrange(plan.scanned.scan, static_cast<std::int32_t>(part->first),
                                static_cast<std::int32_t>(*part->end - part->first))
                    : plan.scanned.scan;
    }
    if (plan.route == RecordingPlan::Route::Refused) {
        throw audioimport::UnreadableError(plan.reason);
    }
    long long frames = part ? *part->end - part->first : plan.source.frames;
    // A negative length means the source does not announce one.
    if (frames < 0) {
        frames = audioimport::countframes(request.recording, plan.source, watch);
    }
    WaveScan scan;
    scan.rate = plan.rate;
    const long long samples = convertedframes(frames, plan.source.rate, plan.rate);
    // Capped before the cast, so that a huge length cannot wrap to a negative one.
    return withlength(scan, static_cast<std::int32_t>(std::min<long long>(samples, INT32_MAX)));
}

RoadResult takeroad(DiskPrep& prep, const RoadRequest& request, const audioimport::Watch& watch) {
    const RoadPlan planned = planroad(prep, request, watch);
    // A refused RoadPlan holds no made plan, so it must not reach finishroad.
    if (planned.refused) {
        RoadResult refused;
        refused.refused = planned.refused;
        return refused;
    }
    return finishroad(prep, request, planned, watch);
}

} // namespace zav
