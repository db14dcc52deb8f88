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
    constexpr std::size_t ORDER = SHAPE_ORDER;
    std::array<double, ORDER> a{};
    std::array<double, ORDER> e = errors_;
    for (std::size_t k = 0; k < ORDER; ++k) {
        a[k] = shape_[k];
    }
    long long beyond = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double scaled = static_cast<double>(samples[i]) * gain;
        beyond += scaled > 1.0 || scaled < -1.0 ? 1 : 0;
        // The noise becomes e + a1 e[-1] + a2 e[-2] + ...: the errors before are added to the
        // sample, the older ones first, then the latest, on which the sample waits.
        double older = 0;
        for (std::size_t k = 1; k < ORDER; ++k) {
            older += a[k] * e[k];
        }
        // Everything but the latest error is added before it is known: the sample waits for one
        // product, one sum and the rounding.
        const double base = scaled * HALF_SCALE + HALF_SCALE + older;
        const double lead = base + (dither_ ? uniform() - uniform() : 0.0) + ROUNDING;
        const double latest = a[0] * e[0];
        const double wanted = base + latest;
        double output = std::floor(lead + latest);
        if (!(output >= 0.0 && output <= LARGEST_SAMPLE)) {
            output = std::isnan(output) ? HALF_SCALE : std::clamp(output, 0.0, LARGEST_SAMPLE);
        }
        double error = output - wanted;
        if (output == 0.0 || output == LARGEST_SAMPLE || error != error) {
            error =
                std::isnan(error) ? 0.0 : std::clamp(error, -LARGEST_FED_ERROR, LARGEST_FED_ERROR);
        }
        for (std::size_t k = ORDER - 1; k > 0; --k) {
            e[k] = e[k - 1];
        }
        e[0] = error;
        out[i] = static_cast<std::uint8_t>(output);
    }
    if (clipped != nullptr) {
        *clipped += beyond;
    }
    errors_ = e;
}

} // namespace zav::audioimport
