#include "zav/audio/levelpasses.h"

#include "zav/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zav::audioimport {

namespace {

constexpr double DECIBELS = 20;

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

// The integrated loudness of what the chain gives out up to until.
std::optional<double> loudnessof(const Recording& recording, const Source& source,
                                 const Settings& settings, SoundChain::Until until,
                                 const ChainGains& gains, Progress& progress, long long& done) {
    LoudnessMeter meter(settings.rate);
    firstpass(recording, source, settings, until, gains, progress, done,
              [&](std::vector<float>& samples) { meter.add(samples.data(), samples.size()); });
    return meter.integrated();
}

double amplitude(double decibels) {
    return std::pow(10.0, decibels / DECIBELS);
}

} // namespace

int levelpasscount(const Settings& settings) {
    const Level& level = settings.level;
    return (level.normalize || level.loudness ? 1 : 0) +
           (level.loudness && settings.sound.compress ? 1 : 0);
}

LevelReport levelgains(const Recording& recording, const Source& source, const Settings& settings,
                       Progress& progress, long long& done, ChainGains& gains) {
    const Level& level = settings.level;
    LevelReport report;
    report.gain = amplitude(level.gaindb);
    report.wantedgain = report.gain;
    const double largest = amplitude(LARGEST_GAIN_DB);
    if (level.normalize) {
        const double tofullscale = normalisinggain(recording, source, settings, progress, done);
        report.wantedgain = report.gain * tofullscale;
        report.gain *= std::min(tofullscale, largest);
    } else if (level.loudness) {
        report.targetlufs = *level.loudness;
        report.measuredlufs =
            loudnessof(recording, source, settings, SoundChain::Until::Level, {}, progress, done);
        if (report.measuredlufs) {
            report.wantedgain = amplitude(*level.loudness - *report.measuredlufs);
            report.gain = std::clamp(report.wantedgain, 1 / largest, largest);
        }
    }
    gains = {report.gain, 1.0};
    if (report.measuredlufs && settings.sound.compress) {
        const std::optional<double> compressed = loudnessof(
            recording, source, settings, SoundChain::Until::Compressor, gains, progress, done);
        if (compressed) {
            gains.after = amplitude(*level.loudness - *compressed);
            report.reachedlufs = *level.loudness;
        }
    }
    return report;
}

} // namespace zav::audioimport
