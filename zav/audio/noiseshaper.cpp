#include "zav/audio/noiseshaper.h"

#include "zav/audio/quantiser.h"

#include <algorithm>
#include <cmath>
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
// The blend of the weightings goes in sixteenths, and the A-weighted noise may grow by this much
// as a ratio of powers (0.5 dB).
constexpr int BLEND_STEPS = 16;
constexpr double LARGEST_A_RISE = 1.1220184543019633;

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

// cos(2 pi i / GRID) for each i: every angle the design looks at is one of these.
std::vector<double> cosines() {
    std::vector<double> table(GRID);
    for (std::size_t i = 0; i < GRID; ++i) {
        table[i] = cosine(2 * PI * static_cast<double>(i) / static_cast<double>(GRID));
    }
    return table;
}

// A weighting at each point of the grid, from 0 Hz round the circle, scaled to a highest of 1.
std::vector<double> ongrid(double (*weighting)(double), int rate) {
    std::vector<double> weight(GRID);
    for (std::size_t j = 0; j < GRID; ++j) {
        const std::size_t mirrored = std::min(j, GRID - j);
        weight[j] = weighting(static_cast<double>(rate) * static_cast<double>(mirrored) /
                              static_cast<double>(GRID));
    }
    const double highest = *std::max_element(weight.begin(), weight.end());
    for (double& w : weight) {
        w = highest > 0 ? w / highest : 1;
    }
    return weight;
}

// x^(1/16), by square roots.
double sixteenthroot(double x) {
    return std::sqrt(std::sqrt(std::sqrt(std::sqrt(x))));
}

// The blend 468^(share/16) A^(1 - share/16), floored.
std::vector<double> blend(const std::vector<double>& w468, const std::vector<double>& wa,
                          int share) {
    std::vector<double> weight(GRID);
    for (std::size_t j = 0; j < GRID; ++j) {
        const double r468 = sixteenthroot(w468[j]);
        const double ra = sixteenthroot(wa[j]);
        double product = 1;
        for (int k = 0; k < BLEND_STEPS; ++k) {
            product *= k < share ? r468 : ra;
        }
        weight[j] = product;
    }
    const double highest = *std::max_element(weight.begin(), weight.end());
    for (double& w : weight) {
        w = std::max(w, highest * WEIGHT_FLOOR);
    }
    return weight;
}

// The prediction error filter of a process with the spectrum weight (1, a1, a2...): the monic,
// minimum-phase filter that makes the weighted power of white noise through it least. The
// autocorrelation of the spectrum, then Levinson-Durbin.
std::vector<double> predictor(const std::vector<double>& weight, const std::vector<double>& cos) {
    std::vector<double> correlation(ORDER + 1, 0);
    for (std::size_t k = 0; k <= ORDER; ++k) {
        for (std::size_t j = 0; j < GRID; ++j) {
            correlation[k] += weight[j] * cos[(k * j) % GRID];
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
    return a;
}

// How much the filter a raises noise weighted by weight, as a ratio of powers: the mean of
// weight |A|^2 against the mean of weight, where |A|^2 is the sum of a's autocorrelation's cosines.
double weightedrise(const std::vector<double>& a, const std::vector<double>& weight,
                    const std::vector<double>& cos) {
    std::vector<double> lags(ORDER + 1, 0);
    for (std::size_t d = 0; d <= ORDER; ++d) {
        for (std::size_t m = 0; m + d <= ORDER; ++m) {
            lags[d] += a[m] * a[m + d];
        }
    }
    double shaped = 0;
    double flat = 0;
    for (std::size_t j = 0; j < GRID; ++j) {
        double power = lags[0];
        for (std::size_t d = 1; d <= ORDER; ++d) {
            power += 2 * lags[d] * cos[(d * j) % GRID];
        }
        shaped += weight[j] * power;
        flat += weight[j];
    }
    return shaped / flat;
}

} // namespace

double weightingA(double hz) {
    // IEC 61672-1: R_A(f), normalised to 0 dB at 1 kHz (+2.00 dB); as power.
    const double f2 = hz * hz;
    constexpr double F1 = 20.598997 * 20.598997;
    constexpr double F2 = 107.65265 * 107.65265;
    constexpr double F3 = 737.86223 * 737.86223;
    constexpr double F4 = 12194.217 * 12194.217;
    const double ra2 = F4 * F4 * f2 * f2 * f2 * f2 /
                       ((f2 + F1) * (f2 + F1) * (f2 + F2) * (f2 + F3) * (f2 + F4) * (f2 + F4));
    constexpr double GAIN_2_DB = 1.5848931924611136; // 10^(2 / 10)
    return GAIN_2_DB * ra2;
}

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
    const std::vector<double> cos = cosines();
    const std::vector<double> w468 = ongrid(weighting468, rate);
    const std::vector<double> wa = ongrid(weightingA, rate);
    // The most 468 in the blend whose filter keeps the A-weighted rise within bounds; A alone
    // (which never raises its own weighting) where none does.
    std::vector<double> a;
    for (int share = BLEND_STEPS; share >= 0; --share) {
        a = predictor(blend(w468, wa, share), cos);
        if (weightedrise(a, wa, cos) <= LARGEST_A_RISE) {
            break;
        }
    }
    return {a.begin() + 1, a.end()};
}

} // namespace zav::audioimport
