#include "zav/audio/fadeends.h"

#include <cmath>
#include <numbers>

namespace zav::audioimport {

namespace {

constexpr double MILLISECONDS = 1000;

} // namespace

FadeEnds::FadeEnds(int rate, int milliseconds)
    : length_(static_cast<std::size_t>(std::lround(rate * milliseconds / MILLISECONDS))) {}

double FadeEnds::rise(std::size_t position) const {
    if (position >= length_) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(position) /
                                static_cast<double>(length_));
}

void FadeEnds::process(std::vector<float>& samples) {
    for (float& sample : samples) {
        sample = static_cast<float>(sample * rise(seen_++));
    }
    // The last length samples wait for the end.
    held_.insert(held_.end(), samples.begin(), samples.end());
    samples.clear();
    if (held_.size() > length_) {
        const auto out = static_cast<std::ptrdiff_t>(held_.size() - length_);
        samples.assign(held_.begin(), held_.begin() + out);
        held_.erase(held_.begin(), held_.begin() + out);
    }
}

bool FadeEnds::flush(std::vector<float>& samples) {
    // The held samples, from the end backwards: the last one silence, rising as the fade in does.
    const std::size_t count = held_.size();
    for (std::size_t i = 0; i < count; ++i) {
        samples.push_back(static_cast<float>(held_[i] * rise(count - 1 - i)));
    }
    held_.clear();
    return false;
}

} // namespace zav::audioimport
