#include "zav/audio/fadeends.h"

#include <cmath>
#include <numbers>

namespace zav::audioimport {

namespace {

constexpr double MILLISECONDS = 1000;

} // namespace

FadeEnds::FadeEnds(int rate, int milliseconds)
    : length_(static_cast<std::size_t>(std::lround(rate * milliseconds / MILLISECONDS))),
      ring_(length_) {}

double FadeEnds::rise(std::size_t position) const {
    if (position >= length_) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(position) /
                                static_cast<double>(length_));
}

void FadeEnds::process(std::vector<float>& samples) {
    // In place: a sample goes out once length_ later ones have come in.
    std::size_t out = 0;
    for (const float sample : samples) {
        const auto faded = static_cast<float>(sample * rise(seen_++));
        if (held_ < length_) {
            ring_[(start_ + held_++) % length_] = faded;
            continue;
        }
        if (length_ == 0) {
            samples[out++] = faded;
            continue;
        }
        samples[out++] = ring_[start_];
        ring_[start_] = faded;
        start_ = (start_ + 1) % length_;
    }
    samples.resize(out);
}

bool FadeEnds::flush(std::vector<float>& samples) {
    // The held samples, from the end backwards: the last one silence, rising as the fade in does.
    for (std::size_t i = 0; i < held_; ++i) {
        samples.push_back(static_cast<float>(ring_[(start_ + i) % length_] * rise(held_ - 1 - i)));
    }
    held_ = 0;
    return false;
}

} // namespace zav::audioimport
