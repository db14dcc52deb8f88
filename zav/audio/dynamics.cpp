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

} // namespace

HighPass::HighPass(double cornerhz, int rate)
    : pole_(1 / (1 + 2 * PI * cornerhz / static_cast<double>(rate))), scale_((1 + pole_) / 2) {}

void HighPass::process(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        double value = samples[i];
        for (Section* section : {&first_, &second_}) {
            const double output = scale_ * (value - section->input) + pole_ * section->output;
            section->input = value;
            section->output = output;
            value = output;
        }
        samples[i] = static_cast<float>(value);
    }
}

Compressor::Compressor(int rate)
    : attack_(smoothing(ATTACK_SECONDS, rate)), release_(smoothing(RELEASE_SECONDS, rate)) {}

float Compressor::operator()(float sample) {
    static constexpr double THRESHOLD = amplitude(THRESHOLD_DB);
    static constexpr double THRESHOLD_POWER = THRESHOLD * THRESHOLD;
    static constexpr double MAKEUP = amplitude(MAKEUP_DB);
    const double value = sample;
    const double power = value * value;
    power_ += (power > power_ ? attack_ : release_) * (power - power_);
    double gain = MAKEUP;
    if (power_ > THRESHOLD_POWER) {
        // Above the threshold the level grows a quarter as fast: a gain of (T / L)^(3/4), with L
        // the RMS level, that is (T^2 / power)^(3/8), taken by square roots.
        const double eighth = std::sqrt(std::sqrt(std::sqrt(THRESHOLD_POWER / power_)));
        gain *= eighth * eighth * eighth;
    }
    static_assert(RATIO == 4, "the gain above is 4:1's");
    return static_cast<float>(value * gain);
}

Limiter::Limiter(int rate)
    : lookahead_(std::max<std::size_t>(
          1, static_cast<std::size_t>(LOOKAHEAD_SECONDS * static_cast<double>(rate)))),
      releasestep_(1 / std::max(1.0, RELEASE_SECONDS * static_cast<double>(rate))) {}

void Limiter::process(const float* samples, std::size_t count, std::vector<float>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const double size = std::fabs(static_cast<double>(samples[i]));
        push(samples[i], size > CEILING ? CEILING / size : 1.0, out);
    }
}

void Limiter::flush(std::vector<float>& out) {
    // Silence pushed in after the last sample brings the samples still held out.
    for (std::size_t owed = delayed_.size(); owed > 0;) {
        const std::size_t before = out.size();
        push(0, 1.0, out);
        owed -= out.size() - before;
    }
    delayed_.clear();
}

// Sample n goes in; sample n - lookahead comes out, times the mean of the gains held over the
// last lookahead + 1 samples, each the lowest required over the lookahead + 1 samples before it
// (then let back up no faster than the release). Every one of those covers the sample coming
// out, so its gain is at most what it requires.
void Limiter::push(float sample, double required, std::vector<float>& out) {
    const std::size_t n = seen_++;
    delayed_.push_back(sample);
    while (!lowest_.empty() && lowest_.back().second >= required) {
        lowest_.pop_back();
    }
    lowest_.emplace_back(n, required);
    while (lowest_.front().first + lookahead_ < n) {
        lowest_.pop_front();
    }
    released_ = std::min(lowest_.front().second, released_ + releasestep_);
    held_.push_back(released_);
    heldsum_ += released_;
    if (held_.size() > lookahead_ + 1) {
        heldsum_ -= held_.front();
        held_.pop_front();
    }
    if (delayed_.size() > lookahead_) {
        const double gain = std::min(1.0, heldsum_ / static_cast<double>(held_.size()));
        limited_ += gain < 1.0 ? 1 : 0;
        out.push_back(static_cast<float>(static_cast<double>(delayed_.front()) * gain));
        delayed_.pop_front();
    }
}

} // namespace zav::audioimport
