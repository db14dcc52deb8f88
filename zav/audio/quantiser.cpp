#include "zav/audio/quantiser.h"

#include <array>
#include <stdexcept>
#include <string>

namespace zav::audioimport {

namespace {

constexpr std::uint32_t DITHER_SEED = 0x5A56; // a fixed seed: the same input gives the same disks
// An error larger than this many steps is a sample clipped at full scale, not noise: fed back,
// it would drive the filter on and on.
constexpr double LARGEST_FED_ERROR = 2.0;

} // namespace

Quantiser::Quantiser(bool dither, std::vector<double> shape)
    : dither_(dither), shape_(std::move(shape)), state_(DITHER_SEED) {
    if (!shape_.empty() && shape_.size() != SHAPE_ORDER) {
        throw std::invalid_argument("a noise shape has " + std::to_string(SHAPE_ORDER) + " taps");
    }
}

void Quantiser::shapedrun(const float* samples, std::size_t count, double gain, long long* clipped,
                          std::uint8_t* out) {
    static_assert(SHAPE_ORDER == 8, "the loop below names each of the eight errors");
    // The taps and the errors live in locals: the compiler keeps them in registers, where an
    // array (or a member, which the bytes written to out may alias) would go through memory on
    // every sample.
    const double a0 = shape_[0], a1 = shape_[1], a2 = shape_[2], a3 = shape_[3];
    const double a4 = shape_[4], a5 = shape_[5], a6 = shape_[6], a7 = shape_[7];
    double e0 = errors_[0], e1 = errors_[1], e2 = errors_[2], e3 = errors_[3];
    double e4 = errors_[4], e5 = errors_[5], e6 = errors_[6], e7 = errors_[7];
    const bool dither = dither_;
    std::uint32_t state = state_;
    long long beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double scaled = static_cast<double>(samples[i]) * gain;
        beyond += scaled > 1.0 || scaled < -1.0 ? 1 : 0;
        // The noise becomes e + a1 e[-1] + a2 e[-2] + ...: everything but the latest error is
        // added before that error is known, so that the sample waits for one product, one sum,
        // the rounding and the new error.
        const double older =
            (a1 * e1 + a2 * e2) + (a3 * e3 + a4 * e4) + ((a5 * e5 + a6 * e6) + a7 * e7);
        const double base = scaled * HALF_SCALE + HALF_SCALE + older;
        double lead = base;
        if (dither) {
            const double first = next(state);
            lead += first - next(state);
        }
        const double latest = a0 * e0;
        const double wanted = base + latest;
        const double value = lead + latest;
        // Adding and taking away 1.5 * 2^52 rounds to the nearest whole number in two additions;
        // a value off the 8-bit range, an infinity or NaN takes the careful way.
        double output = (value + WHOLE) - WHOLE;
        if (!(output >= 0.0 && output <= LARGEST_SAMPLE)) {
            output = std::isnan(value) ? HALF_SCALE : (value < 0.0 ? 0.0 : LARGEST_SAMPLE);
        }
        double error = output - wanted;
        if (output == 0.0 || output == LARGEST_SAMPLE || error != error) {
            error =
                std::isnan(error) ? 0.0 : std::clamp(error, -LARGEST_FED_ERROR, LARGEST_FED_ERROR);
        }
        e7 = e6;
        e6 = e5;
        e5 = e4;
        e4 = e3;
        e3 = e2;
        e2 = e1;
        e1 = e0;
        e0 = error;
        out[i] = static_cast<std::uint8_t>(output);
    }
    if (clipped != nullptr) {
        *clipped += beyond;
    }
    errors_ = {e0, e1, e2, e3, e4, e5, e6, e7};
    state_ = state;
}

} // namespace zav::audioimport
