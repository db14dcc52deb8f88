#include "zav/audio/quantiser.h"

namespace zav::audioimport {

namespace {

constexpr std::uint32_t DITHER_SEED = 0x5A56; // a fixed seed: the same input gives the same disks
// An error larger than this many steps is a sample clipped at full scale, not noise: fed back,
// it would drive the filter on and on.
constexpr double LARGEST_FED_ERROR = 2.0;

} // namespace

Quantiser::Quantiser(bool dither, std::vector<double> shape)
    : dither_(dither), shape_(std::move(shape)), errors_(shape_.size(), 0.0), state_(DITHER_SEED) {}

std::uint8_t Quantiser::shaped(double value) {
    // The noise becomes e + a1 e[-1] + a2 e[-2] + ...: the errors before are added to the sample.
    double wanted = value;
    for (std::size_t k = 0; k < shape_.size(); ++k) {
        wanted += shape_[k] * errors_[k];
    }
    const double output = round(wanted);
    std::rotate(errors_.rbegin(), errors_.rbegin() + 1, errors_.rend());
    const double error = output - wanted;
    errors_[0] = std::isnan(error) ? 0.0 : std::clamp(error, -LARGEST_FED_ERROR, LARGEST_FED_ERROR);
    return static_cast<std::uint8_t>(output);
}

} // namespace zav::audioimport
