#include "zav/audio/dynamics.h"

#include <algorithm>
#include <cmath>

namespace zav::audioimport {

namespace {

constexpr double PI = 3.14159265358979323846;

// 10^(decibels / 20) for the presets' whole numbers of decibels, with the four operations.
constexpr double amplitude(double decibels) {
    double value = 1;
    const double step = decibels < 0 ? 1 / 1.1220184543019633 : 1.1220184543019633; // 1 dB
    for (double left = decibels < 0 ? -decibels : decibels; left >= 1; left -= 1) {
        value *= step;
    }
    return value;
}

// The weight of a new value in a running mean that forgets over seconds.
double smoothing(double seconds, int rate) {
    return 1 / (1 + seconds * static_cast<double>(rate));
}

// tan(x) for 0 <= x <= pi/4 as sine over cosine, each a Taylor series summed to its last bit.
double tangent(double x) {
    constexpr int TERMS = 12;
    double sine = 0;
    double cosine = 0;
    double sineterm = x;
    double cosineterm = 1;
    for (int k = 0; k < TERMS; ++k) {
        sine += sineterm;
        cosine += cosineterm;
        sineterm *= -x * x / static_cast<double>((2 * k + 2) * (2 * k + 3));
        cosineterm *= -x * x / static_cast<double>((2 * k + 1) * (2 * k + 2));
    }
    return sine / cosine;
}

} // namespace

HighPass::HighPass(double cornerhz, int rate) {
    // A second-order Butterworth section (Q = 1/sqrt 2), by the bilinear transform with the corner
    // prewarped: flat above the corner, 12 dB an octave below it.
    constexpr double SQRT2 = 1.41421356237309504880;
    const double k = tangent(PI * std::min(cornerhz / static_cast<double>(rate), 0.25));
    const double norm = 1 / (1 + SQRT2 * k + k * k);
    b0_ = norm;
    b1_ = -2 * norm;
    b2_ = norm;
    a1_ = -2 * (k * k - 1) * norm;
    a2_ = -(1 - SQRT2 * k + k * k) * norm;
}

void HighPass::process(std::vector<float>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i];
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ + a1_ * y1_ + a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        samples[i] = static_cast<float>(y);
    }
}

namespace {

// The compressor's gain follows its detector every this many samples, in a straight line between.
constexpr std::size_t GAIN_STEP = 8;
constexpr double DETECTOR_BOUND = 2;

} // namespace

Compressor::Compressor(int rate)
    : attack_(smoothing(ATTACK_SECONDS, rate / static_cast<int>(GAIN_STEP))),
      release_(smoothing(RELEASE_SECONDS, rate / static_cast<int>(GAIN_STEP))), gain_(gainfor(0)) {}

double Compressor::gainfor(double power) const {
    static constexpr double THRESHOLD = amplitude(THRESHOLD_DB);
    static constexpr double THRESHOLD_POWER = THRESHOLD * THRESHOLD;
    static constexpr double MAKEUP = amplitude(MAKEUP_DB);
    static_assert(RATIO == 4, "the gain below is 4:1's");
    if (power <= THRESHOLD_POWER) {
        return MAKEUP;
    }
    // Above the threshold the level grows a quarter as fast: a gain of (T / L)^(3/4), with L the
    // RMS level, that is (T^2 / power)^(3/8), taken by square roots.
    const double eighth = std::sqrt(std::sqrt(std::sqrt(THRESHOLD_POWER / power)));
    return MAKEUP * eighth * eighth * eighth;
}

void Compressor::process(std::vector<float>& samples) {
    // The detector follows the mean power of each step of samples; the gain moves in a straight
    // line over the next step towards what the detector then asks. Sample by sample, so that
    // where the blocks begin changes nothing.
    for (float& sample : samples) {
        // The detector hears no sample beyond twice full scale: one stray sample far above it
        // would hold the gain down for seconds.
        const double heard = std::min(std::fabs(static_cast<double>(sample)), DETECTOR_BOUND);
        stepsum_ += heard * heard;
        gain_ += ramp_;
        sample = static_cast<float>(sample * gain_);
        if (++stepfill_ == GAIN_STEP) {
            const double power = stepsum_ / static_cast<double>(GAIN_STEP);
            power_ += (power > power_ ? attack_ : release_) * (power - power_);
            ramp_ = (gainfor(power_) - gain_) / static_cast<double>(GAIN_STEP);
            stepsum_ = 0;
            stepfill_ = 0;
        }
    }
}

Limiter::Limiter(int rate)
    : lookahead_(std::max<std::size_t>(
          1, static_cast<std::size_t>(LOOKAHEAD_SECONDS * static_cast<double>(rate)))),
      releasestep_(1 / std::max(1.0, RELEASE_SECONDS * static_cast<double>(rate))),
      delayed_(lookahead_ + 1), held_(lookahead_ + 1, 1.0), lowest_(lookahead_ + 2),
      heldsum_(static_cast<double>(lookahead_ + 1)) {
    // Before the first sample, as after a long stretch of quiet ones: nothing held low.
    lowest_[0] = Required{0, 1.0};
    lowestcount_ = 1;
}

void Limiter::process(std::vector<float>& samples) {
    out_.clear();
    std::vector<float>& out = out_;
    const std::size_t count = samples.size();
    for (std::size_t i = 0; i < count;) {
        // While no gain is held low, a stretch below the ceiling only passes through the delay.
        std::size_t quiet = 0;
        if (idle()) {
            while (i + quiet < count && std::fabs(samples[i + quiet]) <= CEILING) {
                ++quiet;
            }
        }
        if (quiet > 0) {
            passthrough(samples.data() + i, quiet, out);
            i += quiet;
            continue;
        }
        const double size = std::fabs(static_cast<double>(samples[i]));
        push(samples[i], size > CEILING ? CEILING / size : 1.0, out);
        ++i;
    }
    samples.swap(out_);
}

bool Limiter::idle() const {
    return released_ == 1.0 && lowheld_ == 0 && lowest_[lowestfront_].gain == 1.0;
}

// What push() does for samples that require no lower gain while none is held: each goes into the
// delay, the one lookahead before it comes out as it is, and the run of required gains is the
// latest alone.
void Limiter::passthrough(const float* samples, std::size_t count, std::vector<float>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = seen_++;
        delayed_[slot_] = samples[i];
        slot_ = slot_ == lookahead_ ? 0 : slot_ + 1;
        if (n >= lookahead_) {
            out.push_back(delayed_[slot_]);
        }
    }
    lowestfront_ = lowestback_ = 0;
    lowest_[0] = Required{seen_ - 1, 1.0};
    lowestcount_ = 1;
}

bool Limiter::flush(std::vector<float>& samples) {
    std::vector<float>& out = samples;
    // Silence pushed in after the last sample brings the samples still held out: a whole
    // look-ahead of it, however few samples came in, so that as many come out as went in.
    for (std::size_t owed = lookahead_; owed > 0; --owed) {
        push(0, 1.0, out);
    }
    return false;
}

// Sample n goes in; sample n - lookahead comes out, times the mean of the gains held over the
// last lookahead + 1 samples, each the lowest required over the lookahead + 1 samples before it
// (then let back up no faster than the release). Every one of those covers the sample coming
// out, so its gain is at most what it requires.
void Limiter::push(float sample, double required, std::vector<float>& out) {
    const std::size_t n = seen_++;
    const std::size_t runs = lowest_.size();
    const auto next = [runs](std::size_t place) { return place + 1 == runs ? 0 : place + 1; };
    while (lowestcount_ > 0 && lowest_[lowestback_].gain >= required) {
        lowestback_ = lowestback_ == 0 ? runs - 1 : lowestback_ - 1;
        --lowestcount_;
    }
    lowestback_ = lowestcount_ == 0 ? lowestfront_ : next(lowestback_);
    lowest_[lowestback_] = Required{n, required};
    ++lowestcount_;
    while (lowest_[lowestfront_].sample + lookahead_ < n) {
        lowestfront_ = next(lowestfront_);
        --lowestcount_;
    }
    released_ = std::min(lowest_[lowestfront_].gain, released_ + releasestep_);
    // slot_ is n's place in the rings of lookahead + 1: it held sample n - lookahead - 1's.
    lowheld_ += (released_ < 1.0 ? 1 : 0) - (held_[slot_] < 1.0 ? 1 : 0);
    heldsum_ += released_ - held_[slot_];
    held_[slot_] = released_;
    if (lowheld_ == 0) {
        heldsum_ = static_cast<double>(lookahead_ + 1); // every gain held is 1, exactly
    }
    delayed_[slot_] = sample;
    slot_ = slot_ == lookahead_ ? 0 : slot_ + 1;
    if (n >= lookahead_) {
        // The oldest in the ring, sample n - lookahead, now at slot_.
        const double gain = std::min(1.0, heldsum_ / static_cast<double>(lookahead_ + 1));
        limited_ += gain < 1.0 ? 1 : 0;
        lowestgain_ = std::min(lowestgain_, gain);
        out.push_back(static_cast<float>(static_cast<double>(delayed_[slot_]) * gain));
    }
}

} // namespace zav::audioimport
