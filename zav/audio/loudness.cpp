/*
 * Feeds mono float samples to a libebur128 state that each meter owns for its whole life, opened
 * for one channel and integrated loudness. Library failures become exceptions while adding, and an
 * empty result when asked for loudness.
 */
#include "zav/audio/loudness.h"

#include <cmath>
#include <new>

namespace zav::audioimport {

LoudnessMeter::LoudnessMeter(int rate)
    : state_(ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I)) {
    if (state_ == nullptr) {
        throw std::bad_alloc();
    }
}

LoudnessMeter::~LoudnessMeter() {
    ebur128_destroy(&state_);
}

void LoudnessMeter::add(const float* samples, std::size_t count) {
    if (ebur128_add_frames_float(state_, samples, count) != EBUR128_SUCCESS) {
        throw std::bad_alloc();
    }
}

std::optional<double> LoudnessMeter::integrated() const {
    double loudness = 0;
    // Silence leaves no block above the gate, and the library then reports success with minus
    // infinity, so the finite check is what makes that no value.
    if (ebur128_loudness_global(state_, &loudness) != EBUR128_SUCCESS || !std::isfinite(loudness)) {
        return std::nullopt;
    }
    return loudness;
}

std::optional<double> LoudnessMeter::together(const std::vector<const LoudnessMeter*>& meters) {
    std::vector<ebur128_state*> states;
    for (const LoudnessMeter* meter : meters) {
        states.push_back(meter->state_);
    }
    double loudness = 0;
    if (states.empty() ||
        ebur128_loudness_global_multiple(states.data(), states.size(), &loudness) !=
            EBUR128_SUCCESS ||
        !std::isfinite(loudness)) {
        return std::nullopt;
    }
    return loudness;
}

} // namespace zav::audioimport
