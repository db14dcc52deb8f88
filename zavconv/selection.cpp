#include "zavconv/selection.h"

#include "zav/audio/recordingload.h"
#include "zav/format/clocktime.h"
#include "zav/format/geometry.h"
#include "zav/system/ioerror.h"

#include <algorithm>
#include <cmath>

namespace zavconv {

namespace {

// What --trim-silence keeps before the first sample above its level and after the last, so that
// the attack of the first sound is not cut: 10 ms (the quieter part of a fade lies above the
// level and is kept anyway).
constexpr double TRIM_MARGIN_SECONDS = 0.010;
constexpr double DECIBELS = 20;

bool ranged(const Options& options) {
    return options.start || options.end;
}

// The part of a recording of frames at rate that --start and --end ask for; nothing, said on
// err, for a range that is empty or not within the recording.
std::optional<zav::audioimport::FrameRange> partof(const Options& options, long long frames,
                                                   int rate, std::ostream& err) {
    const double length = static_cast<double>(frames) / rate;
    const double start = options.start.value_or(0);
    const double end = options.end.value_or(length);
    const std::string range = "the range " + zav::clocktext(start) + " to " + zav::clocktext(end);
    const auto frame = [rate](double seconds) { return std::llround(seconds * rate); };
    if (frame(start) >= frames || frame(end) > frames) {
        err << "zavconv: " << range << " is not within " << zav::displaypath(options.wave)
            << ", which lasts " << zav::clocktext(length) << std::endl;
        return std::nullopt;
    }
    if (frame(end) <= frame(start)) {
        err << "zavconv: " << range << " is empty" << std::endl;
        return std::nullopt;
    }
    return zav::audioimport::FrameRange{frame(start), frame(end)};
}

// The samples frames at rate become at another: the resampler gives the nearest whole number.
long long resampledlength(long long frames, long long from, long long to) {
    return (2 * frames * to + from) / (2 * from);
}

int diskcount(long long samples) {
    return static_cast<int>((samples + zav::DISK_BYTES - 1) / zav::DISK_BYTES);
}

// For --fit: the highest rate, no higher than the recording's own, the disk header's largest and
// --max-rate, at which frames at rate fill at most the disks asked for; nothing, said on err,
// where that would need a rate below the smallest.
std::optional<int> fittedrate(const Options& options, long long frames, int rate,
                              std::ostream& err) {
    const int disks = *options.fit;
    const auto fits = [&](long long to) {
        return diskcount(resampledlength(frames, rate, to)) <= disks;
    };
    long long fitted =
        std::min<long long>({rate, LARGEST_RATE, options.maxrate.value_or(LARGEST_RATE)});
    // From the rate that would fill the disks exactly, down to the first that fits.
    fitted = std::min(
        fitted, static_cast<long long>(disks) * zav::DISK_BYTES * rate / std::max(frames, 1LL) + 1);
    while (fitted >= SMALLEST_TARGET_RATE && !fits(fitted)) {
        --fitted;
    }
    if (fitted < SMALLEST_TARGET_RATE) {
        err << "zavconv: " << zav::displaypath(options.wave) << " does not fit into " << disks
            << (disks == 1 ? " disk" : " disks") << ": at " << SMALLEST_TARGET_RATE
            << " Hz it needs " << diskcount(resampledlength(frames, rate, SMALLEST_TARGET_RATE))
            << std::endl;
        return std::nullopt;
    }
    return static_cast<int>(fitted);
}

} // namespace

std::optional<Selection> selectpart(zav::DiskPrep& prep, const Options& options,
                                    std::ostream& err) {
    Selection selection;
    if (!ranged(options) && !options.trimsilence && !options.fit) {
        return selection;
    }
    // The recording as it stands: its length and rate, whether it is taken so or imported.
    zav::RateChoice asked;
    asked.wanted = zav::audioimport::DEFAULT_RATE;
    asked.eight_bit_keeps_rate = true;
    const zav::RecordingPlan plan = zav::planrecording(prep, options.wave, asked);
    if (plan.route == zav::RecordingPlan::Route::Refused) {
        throw zav::audioimport::UnreadableError(plan.reason);
    }
    const bool asitstands = plan.route == zav::RecordingPlan::Route::AsItStands;
    std::optional<zav::audioimport::Source> source;
    if (!asitstands || options.trimsilence) {
        source = asitstands ? zav::audioimport::probe(options.wave) : plan.source;
    }
    const int rate = asitstands ? plan.scanned.scan.rate : source->rate;
    long long frames = asitstands ? plan.scanned.scan.wavelen : source->frames;
    if (frames < 0) {
        frames = zav::audioimport::countframes(options.wave, *source);
    }
    zav::audioimport::FrameRange part{0, frames};
    if (ranged(options)) {
        const auto asked = partof(options, frames, rate, err);
        if (!asked) {
            return std::nullopt;
        }
        part = *asked;
        selection.part = part;
    }
    if (options.trimsilence) {
        const double threshold = std::pow(10.0, *options.trimsilence / DECIBELS);
        const auto loud = zav::audioimport::loudpart(options.wave, *source, part, threshold);
        if (!loud) {
            err << "zavconv: " << zav::displaypath(options.wave) << " is silence below "
                << *options.trimsilence << " dBFS: nothing is left to convert" << std::endl;
            return std::nullopt;
        }
        const auto margin = std::llround(TRIM_MARGIN_SECONDS * rate);
        const long long first = std::max(part.first, loud->first - margin);
        const long long end = std::min(*part.end, *loud->end + margin);
        selection.trimline =
            "Left out " + zav::clocktext(static_cast<double>(first - part.first) / rate) +
            " of silence at the start, " +
            zav::clocktext(static_cast<double>(*part.end - end) / rate) + " at the end";
        part = {first, end};
        selection.part = part;
    }
    if (options.fit) {
        selection.rate = fittedrate(options, *part.end - part.first, rate, err);
        if (!selection.rate) {
            return std::nullopt;
        }
    }
    return selection;
}

} // namespace zavconv
