#include "zav/audio/quantiser.h"

namespace zav::audioimport {

namespace {

constexpr std::uint32_t DITHER_SEED = 0x5A56; // a fixed seed: the same input gives the same disks
// An error larger than this many steps is a sample clipped at full scale, not noise: fed back,
// it would drive the filter on and on.
constexpr double LARGEST_FED_ERROR = 2.0;

} // namespace

Quantiser::Quantiser(bool dither, std::vector<double> shape)
    : dither_(dither), shape_(std::move(shape)), errors_(2 * shape_.size(), 0.0),
      state_(DITHER_SEED) {}

std::uint8_t Quantiser::shaped(double value) {
    // The noise becomes e + a1 e[-1] + a2 e[-2] + ...: the errors before are added to the sample.
    const std::size_t order = shape_.size();
    const double* latest = errors_.data() + newest_;
    // The older errors first: only the latest waits for the sample before.
    double older = 0;
    for (std::size_t k = 1; k < order; ++k) {
        older += shape_[k] * latest[k];
    }
    const double wanted = value + older + shape_[0] * latest[0];
    const double output = round(wanted);
    const double error = output - wanted;
    // The ring holds each error twice, order places apart: the latest ones lie in a row.
    newest_ = newest_ == 0 ? order - 1 : newest_ - 1;
    errors_[newest_] = errors_[newest_ + order] =
        std::isnan(error) ? 0.0 : std::clamp(error, -LARGEST_FED_ERROR, LARGEST_FED_ERROR);
    return static_cast<std::uint8_t>(output);
}

} // namespace zav::audioimport
