// Turns mono samples from -1 to 1 into 8-bit unsigned ones, with triangular dither of one step
// when asked and, when given a noise shape, the error of each sample fed back through it. The
// noise comes from a small xorshift generator with a fixed seed: cheap enough for every sample,
// and the same input always gives the same disks. The plain path stays in this header, where
// the import's loop over every sample can take it in.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zav::audioimport {

class Quantiser {
public:
    // shape: the noise transfer function's a's (noiseshape()), or none for plain quantising.
    explicit Quantiser(bool dither, std::vector<double> shape = {});

    // Without a noise shape.
    std::uint8_t operator()(float sample) { return quantise(static_cast<double>(sample)); }

    // Without a noise shape: a sample times gain; one beyond full scale is counted.
    std::uint8_t operator()(float sample, double gain, long long& clipped) {
        const double scaled = static_cast<double>(sample) * gain;
        clipped += scaled > 1.0 || scaled < -1.0 ? 1 : 0;
        return quantise(scaled);
    }

    bool shaping() const { return !shape_.empty(); }
    // With a noise shape: count samples times gain into out, counting in clipped (when given) the
    // ones beyond full scale. A run at a time, so that the errors stay in registers.
    void shapedrun(const float* samples, std::size_t count, double gain, long long* clipped,
                   std::uint8_t* out);

    // The order of every noise shape.
    static constexpr std::size_t SHAPE_ORDER = 8;

private:
    static constexpr double HALF_SCALE = 128.0;
    static constexpr double LARGEST_SAMPLE = 255.0;
    static constexpr double UNIT = 1.0 / 4294967296.0; // 2^-32
    static constexpr double ROUNDING = 0.5;
    static constexpr double WHOLE = 6755399441055744.0; // 1.5 * 2^52

    std::uint8_t quantise(double sample) {
        return static_cast<std::uint8_t>(round(sample * HALF_SCALE + HALF_SCALE));
    }
    // value, dithered when asked, on the 8-bit grid: clamped before the conversion, as a float
    // far outside -1 to 1 (or an infinity) would overflow it; NaN lands on the midpoint.
    double round(double value) {
        if (dither_) {
            value += uniform() - uniform();
        }
        const double rounded = std::floor(value + ROUNDING);
        return std::isnan(rounded) ? HALF_SCALE : std::clamp(rounded, 0.0, LARGEST_SAMPLE);
    }
    double uniform() { return next(state_); }
    // The generator's next number from 0 to 1, advancing state.
    static double next(std::uint32_t& state) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state * UNIT;
    }

    bool dither_;
    std::vector<double> shape_;
    std::array<double, SHAPE_ORDER> errors_{}; // of the samples before, the latest first
    std::uint32_t state_;
};

} // namespace zav::audioimport
