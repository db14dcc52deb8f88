#include "zav/audio/recordingpart.h"

#include "zav/audio/recordingload.h"
#include "zav/format/clocktime.h"
#include "zav/format/cuesheet.h"
#include "zav/format/geometry.h"
#include "zav/system/ioerror.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zav {

namespace {

// What a silence trim keeps before the first sample above its level and after the last, so that
// the attack of the first sound is not cut: 10 ms (the quieter part of a fade lies above the
// level and is kept anyway).
constexpr double TRIM_MARGIN_SECONDS = 0.010;
constexpr double DECIBELS = 20;

// The part of a recording of frames at rate that the range asks for; nothing, with refusal, for
// a range that is empty or not within the recording.
std::optional<audioimport::FrameRange> partof(const std::filesystem::path& recording,
                                              const PartRequest& request, long long frames,
                                              int rate, Message& refusal) {
    const double length = static_cast<double>(frames) / rate;
    const double start = request.start.value_or(0);
    const double end = request.end.value_or(length);
    // In thousandths, as the times are typed: a range a few milliseconds past the end shows so.
    const auto millis = [](double seconds) {
        return clockmillis(static_cast<long long>(std::floor(seconds * 1000 + 1e-6)));
    };
    const std::vector<Argument> range{Text{millis(start)}, Text{millis(end)}, File{recording},
                                      Text{millis(length)}};
    const auto frame = [rate](double seconds) { return std::llround(seconds * rate); };
    if (request.cuestart && !request.start && !request.end) {
        // A cue sheet's track, exact to the sample it begins on (times typed or selected in the
        // file stand over it).
        const long long first = cuesample(*request.cuestart, rate);
        const long long last = request.cueend ? cuesample(*request.cueend, rate) : frames;
        const auto time = [rate, &millis](long long at) {
            return Text{millis(static_cast<double>(at) / rate)};
        };
        const std::vector<Argument> cut{time(first), time(last), File{recording},
                                        Text{millis(length)}};
        if (first >= frames || last > frames) {
            refusal = {Say::RangeNotWithin, cut};
            return std::nullopt;
        }
        if (last <= first) {
            refusal = {Say::RangeEmpty, cut};
            return std::nullopt;
        }
        return audioimport::FrameRange{first, last};
    }
    if (frame(start) >= frames || frame(end) > frames) {
        refusal = {Say::RangeNotWithin, range};
        return std::nullopt;
    }
    if (frame(end) <= frame(start)) {
        refusal = {Say::RangeEmpty, range};
        return std::nullopt;
    }
    return audioimport::FrameRange{frame(start), frame(end)};
}

// The samples frames at rate become at another: the resampler gives the nearest whole number.
long long resampledlength(long long frames, long long from, long long to) {
    return (2 * frames * to + from) / (2 * from);
}

int diskcount(long long samples) {
    return static_cast<int>((samples + DISK_BYTES - 1) / DISK_BYTES);
}

// What the request asks the part to fill: the disks of a fit, or those it fills at the fill's
// rate.
int disksasked(const PartRequest& request, long long frames, int rate) {
    return request.fit ? *request.fit : diskcount(resampledlength(frames, rate, *request.fillfrom));
}

// The highest rate, no higher than the recording's own, the disk header's largest and the
// request's, at which frames at rate fill at most the disks asked for; nothing, with refusal,
// where that would need a rate below the smallest.
std::optional<int> fittedrate(const std::filesystem::path& recording, const PartRequest& request,
                              long long frames, int rate, Message& refusal) {
    const int disks = disksasked(request, frames, rate);
    const auto fits = [&](long long to) {
        return diskcount(resampledlength(frames, rate, to)) <= disks;
    };
    long long fitted =
        std::min<long long>({rate, LARGEST_RATE, request.maxrate.value_or(LARGEST_RATE)});
    // A recording below the smallest rate a conversion chooses is not brought up to it: at its
    // own rate it fits or nothing lower is tried.
    const long long lowest = std::min<long long>(rate, SMALLEST_CONVERTED_RATE);
    // From the rate that would fill the disks exactly, down to the first that fits.
    fitted = std::min(
        fitted, static_cast<long long>(disks) * DISK_BYTES * rate / std::max(frames, 1LL) + 1);
    while (fitted >= lowest && !fits(fitted)) {
        --fitted;
    }
    if (fitted < lowest) {
        refusal = {Say::DoesNotFit,
                   {File{recording}, Count{disks}, Number{lowest},
                    Number{diskcount(resampledlength(frames, rate, lowest))}}};
        return std::nullopt;
    }
    return static_cast<int>(fitted);
}

} // namespace

std::optional<PartChoice> measurepart(const std::filesystem::path& recording,
                                      const PartRequest& request, Message& refusal,
                                      const audioimport::Watch& watch) {
    PartChoice choice;
    // The recording as it stands: its length and rate, whether it is taken so or imported.
    RateChoice asked;
    asked.wanted = audioimport::DEFAULT_RATE;
    asked.eight_bit_keeps_rate = true;
    DiskPrep scratch;
    const RecordingPlan plan = planrecording(scratch, recording, asked);
    if (plan.route == RecordingPlan::Route::Refused) {
        throw audioimport::UnreadableError(plan.reason);
    }
    const bool asitstands = plan.route == RecordingPlan::Route::AsItStands;
    std::optional<audioimport::Source> source;
    if (!asitstands || request.trimsilence) {
        source = asitstands ? audioimport::probe(recording) : plan.source;
    }
    const int rate = asitstands ? plan.scanned.scan.rate : source->rate;
    choice.sourcerate = rate;
    long long frames = asitstands ? plan.scanned.scan.wavelen : source->frames;
    if (frames < 0) {
        frames = audioimport::countframes(recording, *source, watch);
    }
    audioimport::FrameRange part{0, frames};
    if (request.start || request.end || request.cuestart) {
        const auto ranged = partof(recording, request, frames, rate, refusal);
        if (!ranged) {
            return std::nullopt;
        }
        part = *ranged;
        choice.part = part;
    }
    if (request.trimsilence) {
        const double threshold = std::pow(10.0, *request.trimsilence / DECIBELS);
        const auto loud = audioimport::loudpart(recording, *source, part, threshold, watch);
        if (!loud) {
            std::ostringstream level;
            level << *request.trimsilence;
            refusal = {Say::AllSilence, {File{recording}, Text{level.str()}}};
            return std::nullopt;
        }
        const auto margin = std::llround(TRIM_MARGIN_SECONDS * rate);
        const long long first = std::max(part.first, loud->first - margin);
        const long long end = std::min(*part.end, *loud->end + margin);
        choice.trimline = Message{Say::LeftOutSilence,
                                  {Text{clocktext(static_cast<double>(first - part.first) / rate)},
                                   Text{clocktext(static_cast<double>(*part.end - end) / rate)}}};
        part = {first, end};
        choice.part = part;
    }
    choice.frames = *part.end - part.first;
    return choice;
}

std::optional<PartChoice> choosepart(const std::filesystem::path& recording,
                                     const PartRequest& request, Message& refusal,
                                     const audioimport::Watch& watch) {
    if (!request.any()) {
        return PartChoice{};
    }
    std::optional<PartChoice> choice = measurepart(recording, request, refusal, watch);
    if (choice && (request.fit || request.fillfrom)) {
        choice->rate = fittedrate(recording, request, choice->frames, choice->sourcerate, refusal);
        if (!choice->rate) {
            return std::nullopt;
        }
    }
    return choice;
}

long long convertedframes(long long frames, int rate, int to) {
    return resampledlength(frames, rate, to);
}

int diskcount(long long frames, int rate, int to) {
    return diskcount(resampledlength(frames, rate, to));
}

AlbumFit albumfitrate(const std::vector<PartLength>& parts, int disks, std::optional<int> maxrate) {
    const auto total = [&parts](int to) {
        int sum = 0;
        for (const PartLength& part : parts) {
            sum += diskcount(part.frames, part.rate, to);
        }
        return sum;
    };
    int highest = std::min(LARGEST_RATE, maxrate.value_or(LARGEST_RATE));
    for (const PartLength& part : parts) {
        highest = std::min(highest, part.rate);
    }
    AlbumFit fit;
    fit.lowest = std::min(highest, SMALLEST_CONVERTED_RATE);
    fit.needed = total(fit.lowest);
    // The disks fall as the rate falls: the highest rate that fits, by halving.
    if (fit.needed > disks) {
        return fit;
    }
    int fits = fit.lowest;
    int toohigh = highest + 1;
    while (toohigh - fits > 1) {
        const int middle = fits + (toohigh - fits) / 2;
        (total(middle) <= disks ? fits : toohigh) = middle;
    }
    fit.rate = fits;
    fit.needed = total(fits);
    return fit;
}

PartRequest selectedpart(PartRequest request, double firstseconds, double endseconds,
                         bool reachesend) {
    constexpr double THOUSANDTHS = 1000;
    const long long start = std::llround(firstseconds * THOUSANDTHS);
    request.start = static_cast<double>(start) / THOUSANDTHS;
    if (!reachesend) {
        const long long end =
            std::max(start + 1, static_cast<long long>(std::floor(endseconds * THOUSANDTHS)));
        request.end = static_cast<double>(end) / THOUSANDTHS;
    }
    return request;
}

Message fittedline(int disks, int rate) {
    return {Say::FittedInto, {Count{disks}, Number{rate}}};
}

} // namespace zav
