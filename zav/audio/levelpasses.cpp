#include "zav/audio/levelpasses.h"

#include "zav/audio/loudness.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

namespace zav::audioimport {

namespace {

constexpr double DECIBELS = 20;
// Where more than this share of the samples would pass the limiter's ceiling, its loss of
// loudness is made up: each such peak has the limiter lower the samples around it for some 55 ms.
constexpr double LIMITED_SHARE = 0.00001;

// A decode of its own: the samples as the chain gives them out up to until, with gains, handed
// to take block by block.
void firstpass(const Recording& recording, const Source& source, const Settings& settings,
               SoundChain::Until until, const ChainGains& gains, Progress& progress,
               long long& done, const SoundChain::Take& take) {
    MonoDecoder decoder(recording, source, settings.range, settings.cancelled);
    SoundChain chain = SoundChain::resampling(decoder.rate(), settings.rate, recording.path());
    chain.then(SoundChain::shaping(settings, gains, until));
    std::vector<float> mono;
    std::size_t decoded = 0;
    while (decoder.next(mono, decoded)) {
        if (!mono.empty()) {
            chain.process(mono, take);
        }
        done += static_cast<long long>(decoded);
        progress.update(done);
    }
    chain.flush(take);
}

// The gain that normalising asks for: the highest absolute sample to full scale.
double normalisinggain(const Recording& recording, const Source& source, const Settings& settings,
                       Progress& progress, long long& done) {
    float peak = 0;
    firstpass(recording, source, settings, SoundChain::Until::Level, {}, progress, done,
              [&](std::vector<float>& samples) {
                  for (const float sample : samples) {
                      peak = std::max(peak, std::fabs(sample));
                  }
              });
    return peak > 0 ? 1.0 / static_cast<double>(peak) : 1.0;
}

// How the sizes of samples spread, in bins of an eighth of an octave (a float's exponent and the
// top three bits of its mantissa): the share of them that a gain would lift past a level.
class SizeSpread {
public:
    SizeSpread() : bins_(BINS, 0) {}
    void add(const std::vector<float>& samples) {
        for (const float sample : samples) {
            ++bins_[std::bit_cast<std::uint32_t>(std::fabs(sample)) >> SHIFT];
        }
        total_ += static_cast<long long>(samples.size());
    }
    // The share of the samples above level (those of level's own bin counted, to be safe).
    double shareabove(double level) const {
        const auto first = std::bit_cast<std::uint32_t>(static_cast<float>(level)) >> SHIFT;
        long long above = 0;
        for (std::size_t bin = first; bin < BINS; ++bin) {
            above += bins_[bin];
        }
        return total_ > 0 ? static_cast<double>(above) / static_cast<double>(total_) : 0;
    }

private:
    static constexpr unsigned SHIFT = 20;
    static constexpr std::size_t BINS = std::size_t{1} << (31 - SHIFT);
    std::vector<long long> bins_;
    long long total_ = 0;
};

struct Measured {
    std::optional<double> lufs;
    SizeSpread spread;
};

// The integrated loudness of what the chain gives out up to until, and how its sizes spread.
Measured loudnessof(const Recording& recording, const Source& source, const Settings& settings,
                    SoundChain::Until until, const ChainGains& gains, Progress& progress,
                    long long& done) {
    LoudnessMeter meter(settings.rate);
    Measured measured;
    firstpass(recording, source, settings, until, gains, progress, done,
              [&](std::vector<float>& samples) {
                  meter.add(samples.data(), samples.size());
                  measured.spread.add(samples);
              });
    measured.lufs = meter.integrated();
    return measured;
}

double amplitude(double decibels) {
    return std::pow(10.0, decibels / DECIBELS);
}

} // namespace

std::unique_ptr<LoudnessMeter> loudnessmeter(const Recording& recording, const Source& source,
                                             const Settings& settings, SoundChain::Until until,
                                             const ChainGains& gains, const Watch& watch) {
    auto meter = std::make_unique<LoudnessMeter>(settings.rate);
    Settings watched = settings;
    watched.cancelled = watch.cancelled;
    Progress progress(watch.progress, source.frames);
    long long done = 0;
    firstpass(recording, source, watched, until, gains, progress, done,
              [&](std::vector<float>& samples) { meter->add(samples.data(), samples.size()); });
    return meter;
}

int levelpasscount(const Settings& settings) {
    const Level& level = settings.level;
    if (level.albumgains) {
        return 0;
    }
    return (level.normalize || level.loudness ? 1 : 0) +
           (level.loudness && settings.sound.compress ? 1 : 0);
}

LevelReport levelgains(const Recording& recording, const Source& source, const Settings& settings,
                       Progress& progress, long long& done, ChainGains& gains) {
    const Level& level = settings.level;
    LevelReport report;
    report.gain = amplitude(level.gaindb);
    report.wantedgain = report.gain;
    gains = {report.gain, 1.0};
    const double largest = amplitude(LARGEST_GAIN_DB);
    if (level.normalize) {
        const double tofullscale = normalisinggain(recording, source, settings, progress, done);
        report.wantedgain = report.gain * tofullscale;
        report.gain *= std::min(tofullscale, largest);
        gains.before = report.gain;
        return report;
    }
    if (!level.loudness) {
        return report;
    }
    if (level.albumgains) {
        // The album's line says what it came to; each recording says only what the limiter did.
        gains = *level.albumgains;
        report.gain = gains.before;
        report.wantedgain = gains.before;
        return report;
    }
    report.targetlufs = *level.loudness;
    Measured measured =
        loudnessof(recording, source, settings, SoundChain::Until::Level, {}, progress, done);
    report.measuredlufs = measured.lufs;
    if (!measured.lufs) {
        return report;
    }
    report.wantedgain = amplitude(*level.loudness - *measured.lufs);
    report.gain = std::clamp(report.wantedgain, 1 / largest, largest);
    gains.before = report.gain;
    double lifted = gains.before; // what the gains do to the samples last measured
    if (settings.sound.compress) {
        measured = loudnessof(recording, source, settings, SoundChain::Until::Compressor, gains,
                              progress, done);
        if (!measured.lufs) {
            return report;
        }
        gains.after = amplitude(*level.loudness - *measured.lufs);
        lifted = gains.after;
        report.reachedlufs = *level.loudness;
    }
    // What the limiter takes off the peaks takes some loudness with it: where it has much to do,
    // the whole chain is measured and the gain after the compressor makes up the loss.
    if (measured.spread.shareabove(Limiter::CEILING / lifted) > LIMITED_SHARE) {
        progress.extend(source.frames);
        const Measured limited =
            loudnessof(recording, source, settings, SoundChain::Until::End, gains, progress, done);
        if (limited.lufs) {
            gains.after *= amplitude(*level.loudness - *limited.lufs);
            report.reachedlufs = *level.loudness;
        }
    }
    return report;
}

} // namespace zav::audioimport
