#include "zav/audio/silencekeeper.h"

#include <algorithm>
#include <cmath>

namespace zav::audioimport {

namespace {

constexpr std::uint8_t MIDPOINT = 128;
constexpr std::uint32_t FADE_SEED = 0x2545F491; // fixed: the same input gives the same disks
constexpr double UNIT = 1.0 / 4294967296.0;     // 2^-32

} // namespace

SilenceKeeper::SilenceKeeper(int rate)
    : run_(std::max<std::size_t>(1, static_cast<std::size_t>(RUN_SECONDS * rate))),
      fade_(std::max<std::size_t>(1, static_cast<std::size_t>(FADE_SECONDS * rate))),
      state_(FADE_SEED) {
    pending_.reserve(run_);
}

// Each byte keeps its noise with a chance of kept, else it is the midpoint: the noise's power
// falls with kept, smoothly, with no step of its own.
std::uint8_t SilenceKeeper::faded(std::uint8_t byte, double kept) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) * UNIT < kept ? byte : MIDPOINT;
}

double SilenceKeeper::ramp(std::size_t into) const {
    return static_cast<double>(into) / static_cast<double>(fade_ + 1);
}

void SilenceKeeper::becomelong(std::vector<std::uint8_t>& out) {
    long_ = true;
    // A long run is longer than two fades: the fade out is over before the bytes held begin.
    const std::size_t given = pending_.size() - fade_;
    for (std::size_t k = 0; k < given; ++k) {
        out.push_back(k < fade_ ? faded(pending_[k], 1 - ramp(k + 1)) : MIDPOINT);
    }
    tail_.assign(pending_.begin() + static_cast<std::ptrdiff_t>(given), pending_.end());
    pending_.clear();
}

void SilenceKeeper::endlong(std::vector<std::uint8_t>& out) {
    const std::size_t held = tail_.size();
    for (std::size_t k = 0; k < held; ++k) {
        out.push_back(faded(tail_[k], 1 - ramp(held - k)));
    }
    tail_.clear();
    long_ = false;
}

void SilenceKeeper::process(const float* samples, const std::uint8_t* bytes, std::size_t count,
                            std::vector<std::uint8_t>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::fabs(samples[i]) >= LONGEST_QUIET) {
            if (long_) {
                endlong(out);
            } else if (!pending_.empty()) {
                out.insert(out.end(), pending_.begin(), pending_.end()); // a short run
                pending_.clear();
            }
            out.push_back(bytes[i]);
        } else if (long_) {
            tail_.push_back(bytes[i]);
            tail_.pop_front();
            out.push_back(MIDPOINT);
        } else {
            pending_.push_back(bytes[i]);
            if (pending_.size() == run_) {
                becomelong(out);
            }
        }
    }
}

void SilenceKeeper::flush(std::vector<std::uint8_t>& out) {
    // The recording ends in silence: a short run as it was, a long one silent to its end.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
    out.insert(out.end(), tail_.size(), MIDPOINT);
    tail_.clear();
    long_ = false;
}

} // namespace zav::audioimport
