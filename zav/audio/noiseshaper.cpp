#include "zav/audio/noiseshaper.h"

#include "zav/audio/quantiser.h"

#include <algorithm>
#include <cstddef>

namespace zav::audioimport {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr std::size_t ORDER = Quantiser::SHAPE_ORDER;
// The frequencies the design looks at, over the whole circle.
constexpr std::size_t GRID = 1024;
// The weighting is taken no lower than this below its highest point: noise may be pushed to the
// frequencies the ear hardly hears, but not without bound (the shaped noise's total power grows
// with the depth, and 8 bits have little room for it).
constexpr double WEIGHT_FLOOR = 1.0 / 316.0; // -25 dB

// cos(x) with the four operations alone: the angle brought into -pi to pi, then its series.
double cosine(double x) {
    const double turns = x / (2 * PI);
    double reduced = x - 2 * PI * static_cast<double>(static_cast<long long>(turns));
    if (reduced > PI) {
        reduced -= 2 * PI;
    } else if (reduced < -PI) {
        reduced += 2 * PI;
    }
    const double square = reduced * reduced;
    double term = 1;
    double sum = 1;
    constexpr int TERMS = 30;
    for (int n = 1; n < TERMS; ++n) {
        term *= -square / static_cast<double>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// The weighting at each point of the grid, from 0 Hz round the circle, floored.
std::vector<double> weights(int rate) {
    std::vector<double> weight(GRID);
    for (std::size_t j = 0; j < GRID; ++j) {
        const std::size_t mirrored = std::min(j, GRID - j);
        weight[j] = weighting468(static_cast<double>(rate) * static_cast<double>(mirrored) /
                                 static_cast<double>(GRID));
    }
    const double highest = *std::max_element(weight.begin(), weight.end());
    for (double& w : weight) {
        w = std::max(w, highest * WEIGHT_FLOOR);
    }
    return weight;
}

} // namespace

double weighting468(double hz) {
    // ITU-R BS.468-4: the response R(f) as a ratio of two polynomials, then +18.2 dB; as power.
    const double f = hz;
    const double f2 = f * f;
    const double h1 = -4.737338981378384e-24 * f2 * f2 * f2 + 2.04382833606125e-15 * f2 * f2 -
                      1.363894795463638e-7 * f2 + 1;
    const double h2 = 1.306612257412824e-19 * f2 * f2 * f - 2.118150887518656e-11 * f2 * f +
                      5.559488023498642e-4 * f;
    const double r = 1.246332637532143e-4 * f;
    constexpr double GAIN_18_2_DB = 66.0693448007596; // 10^(18.2 / 10)
    const double denominator = h1 * h1 + h2 * h2;
    return denominator > 0 ? GAIN_18_2_DB * r * r / denominator : 0;
}

std::vector<double> noiseshape(int rate) {
    // The autocorrelation of the weighting's spectrum, then Levinson-Durbin: the prediction
    // error filter of a process with that spectrum is the monic, minimum-phase filter that
    // makes the weighted power of white noise through it least.
    const std::vector<double> weight = weights(rate);
    std::vector<double> correlation(ORDER + 1, 0);
    for (std::size_t k = 0; k <= ORDER; ++k) {
        for (std::size_t j = 0; j < GRID; ++j) {
            correlation[k] +=
                weight[j] * cosine(2 * PI * static_cast<double>(k * j) / static_cast<double>(GRID));
        }
    }
    std::vector<double> a(ORDER + 1, 0);
    a[0] = 1;
    double error = correlation[0];
    for (std::size_t m = 1; m <= ORDER; ++m) {
        double sum = correlation[m];
        for (std::size_t k = 1; k < m; ++k) {
            sum += a[k] * correlation[m - k];
        }
        const double reflection = -sum / error;
        std::vector<double> next = a;
        for (std::size_t k = 1; k < m; ++k) {
            next[k] = a[k] + reflection * a[m - k];
        }
        next[m] = reflection;
        a = next;
        error *= 1 - reflection * reflection;
    }
    return {a.begin() + 1, a.end()};
}

} // namespace zav::audioimport
