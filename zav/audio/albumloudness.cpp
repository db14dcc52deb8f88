/*
 * Measures the recordings as one programme and derives the gains they share. Each pass of
 * measureeach leaves a meter for every recording it could read, together pools those meters, and
 * gainto turns the distance to the target into a factor. With a compressor a second pass runs with
 * the first gain applied, and the gain after the compressor comes from what that pass gives out.
 * Failures noted in the first pass are skipped in the second, and AlbumWatch joins the progress of
 * all of them into one percentage.
 */
#include "zav/audio/albumloudness.h"

#include "zav/audio/levelpasses.h"
#include "zav/system/twoatatime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace zav::audioimport {

namespace {

constexpr double DECIBELS = 20;

// Decibels to a factor on the samples: 20 gives 10, -6 gives about 0.5, 0 gives 1.
double amplitude(double decibels) {
    return std::pow(10.0, decibels / DECIBELS);
}

// The gain from measured to target, within what a gain may do.
double gainto(double target, double measured) {
    // For a target of -16 and a measured -22 this is 6 dB, a factor of about 2. Beyond the largest
    // gain the result is held there, and the album then misses its target.
    return std::clamp(amplitude(target - measured), amplitude(-LARGEST_GAIN_DB),
                      amplitude(LARGEST_GAIN_DB));
}

// Follows the passes over all the recordings as one percentage.
class AlbumWatch {
public:
    AlbumWatch(const Watch& watch, std::size_t recordings, int passes)
        : watch_(watch), done_(recordings, 0), passes_(passes) {}

    Watch forrecording(std::size_t index, int pass) {
        // Without a progress function in the caller's watch this one has none either; cancelling
        // is passed on in both cases.
        Watch each{nullptr, watch_.cancelled};
        if (watch_.progress) {
            each.progress = [this, index, pass](int percent) {
                // Two recordings may report at once; the lock guards done_ and also keeps the
                // caller's function from being entered twice.
                const std::lock_guard lock(lock_);
                done_[index] = percent;
                int sum = 0;
                for (const int each : done_) {
                    sum += each;
                }
                const auto count = static_cast<int>(done_.size());
                // Four recordings at 100, 50, 0 and 0 come to 37; in the first of two passes that
                // shows as 18, in the second as 68.
                watch_.progress((pass * 100 + sum / count) / passes_);
            };
        }
        return each;
    }

    // Belongs between two passes: with the old hundreds left standing, the second pass would begin
    // near its end.
    void nextpass() { std::fill(done_.begin(), done_.end(), 0); }

private:
    const Watch& watch_;
    std::vector<int> done_;
    int passes_;
    std::mutex lock_;
};

// Measures each recording up to until with gains; a meter for each that could be read.
std::vector<std::unique_ptr<LoudnessMeter>>
measureeach(const std::vector<PlannedImport>& recordings, SoundChain::Until until,
            const ChainGains& gains, AlbumWatch& watch, int pass, AlbumLoudness& album) {
    // One place for each recording, so the index stays the same throughout; a place left null
    // means no measurement.
    std::vector<std::unique_ptr<LoudnessMeter>> meters(recordings.size());
    twoatatime(recordings.size(), [&](std::size_t index) {
        if (album.failed[index]) {
            return;
        }
        const PlannedImport& each = recordings[index];
        try {
            meters[index] = loudnessmeter(each.recording, each.source, each.settings, until, gains,
                                          watch.forrecording(index, pass));
        } catch (const Cancelled&) {
            // Cancelling ends the whole measurement instead of being noted as this recording's
            // failure.
            throw;
        } catch (const MessageError& error) {
            album.failed[index] = error.message();
        }
    });
    watch.nextpass();
    return meters;
}

std::optional<double> together(const std::vector<std::unique_ptr<LoudnessMeter>>& meters) {
    std::vector<const LoudnessMeter*> measured;
    for (const auto& meter : meters) {
        if (meter) {
            measured.push_back(meter.get());
        }
    }
    return LoudnessMeter::together(measured);
}

} // namespace

AlbumLoudness measurealbum(const std::vector<PlannedImport>& recordings, double target,
                           const Watch& watch) {
    AlbumLoudness album;
    album.own.resize(recordings.size());
    album.reached.resize(recordings.size());
    album.failed.resize(recordings.size());
    // One recording with the compressor on is enough to send all of them through the second pass.
    const bool compress =
        std::any_of(recordings.begin(), recordings.end(),
                    [](const PlannedImport& each) { return each.settings.sound.compress; });
    AlbumWatch watched(watch, recordings.size(), compress ? 2 : 1);
    const auto meters = measureeach(recordings, SoundChain::Until::Level, {}, watched, 0, album);
    album.measured = together(meters);
    // Too quiet or nothing readable: the gains keep their defaults, and own and reached stay
    // empty.
    if (!album.measured) {
        return album;
    }
    album.gains.before = gainto(target, *album.measured);
    // Taken back from the gain as held, not from the target, so reached tells what the album
    // really gets.
    const double lift = DECIBELS * std::log10(album.gains.before);
    for (std::size_t i = 0; i < meters.size(); ++i) {
        if (meters[i]) {
            album.own[i] = meters[i]->integrated();
            if (album.own[i]) {
                album.reached[i] = *album.own[i] + lift;
            }
        }
    }
    if (!compress) {
        return album;
    }
    // What the compressor gives out for the album, brought to the target after it.
    const auto compressed =
        measureeach(recordings, SoundChain::Until::Compressor, album.gains, watched, 1, album);
    const std::optional<double> afterwards = together(compressed);
    // Nothing measurable behind the compressor: the first gain stands alone, and reached keeps the
    // values of the first pass.
    if (!afterwards) {
        return album;
    }
    album.gains.after = gainto(target, *afterwards);
    const double after = DECIBELS * std::log10(album.gains.after);
    for (std::size_t i = 0; i < compressed.size(); ++i) {
        // The first pass's value left the compressor out; a recording that fails only now ends
        // with none rather than with that one.
        album.reached[i].reset();
        if (compressed[i]) {
            if (const auto lufs = compressed[i]->integrated()) {
                album.reached[i] = *lufs + after;
            }
        }
    }
    return album;
}

} // namespace zav::audioimport
