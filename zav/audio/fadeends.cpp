#include "zav/audio/fadeends.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zav::audioimport {

namespace {

constexpr double MILLISECONDS = 1000;

} // namespace

FadeEnds::FadeEnds(int rate, int milliseconds)
    : length_(static_cast<std::size_t>(std::lround(rate * milliseconds / MILLISECONDS))) {
    held_.reserve(length_);
}

double FadeEnds::rise(std::size_t position) const {
    if (position >= length_) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(position) /
                                static_cast<double>(length_));
}

void FadeEnds::process(std::vector<float>& samples) {
    // The start faded in: only its first length_ samples are touched.
    for (std::size_t i = 0; i < samples.size() && seen_ < length_; ++i) {
        samples[i] = static_cast<float>(samples[i] * rise(seen_++));
    }
    if (length_ == 0) {
        return;
    }
    // The held samples go out first, and the last length_ of them all are held back until the
    // end is known. The block's vector keeps its room from one block to the next, and so does
    // held_: nothing is allocated once the blocks have reached their size.
    const std::size_t fresh = samples.size();
    const std::size_t before = held_.size();
    samples.resize(before + fresh);
    std::copy_backward(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(fresh),
                       samples.end());
    std::copy(held_.begin(), held_.end(), samples.begin());
    const std::size_t kept = std::min(length_, samples.size());
    held_.assign(samples.end() - static_cast<std::ptrdiff_t>(kept), samples.end());
    samples.resize(samples.size() - kept);
}

bool FadeEnds::flush(std::vector<float>& samples) {
    // The held samples, their last one silence, falling as the fade in rises.
    for (std::size_t i = 0; i < held_.size(); ++i) {
        samples.push_back(static_cast<float>(held_[i] * rise(held_.size() - 1 - i)));
    }
    held_.clear();
    return false;
}

} // namespace zav::audioimport
