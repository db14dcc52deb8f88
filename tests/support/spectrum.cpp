/*
 * Measures sound in tests, by frequency and by fitting a sine. powerspectrum turns samples into
 * averaged power for each frequency bin, and bandpower and tonalpeak work on that result. Both
 * work out the transform size from the spectrum's length, so they need the layout powerspectrum
 * gives: size / 2 + 1 bins from 0 to half the rate. fitsine needs no spectrum and works on the
 * samples themselves.
 */
#include "spectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <utility>

namespace testing_support {

namespace {

constexpr double PI = 3.14159265358979323846;

// Radix-2 transform in place, without scaling. The number of values must be a power of two, as
// both the reordering and the doubling lengths depend on it.
void fft(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    // Puts the values in bit-reversed order. j is i with its bits mirrored, counted up from the
    // top bit: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        // Each pair is met twice, so it is swapped only once; a second swap would undo the first.
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    // Joins neighbouring transforms of half the length into one, from pairs up to the whole.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * PI / static_cast<double>(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> turn = 1;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * turn;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                turn *= step;
            }
        }
    }
}

// Takes a copy because nth_element reorders it. The list must not be empty; of an even number the
// upper middle value is given.
double median(std::vector<double> values) {
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

} // namespace

// Welch's method: the mean of the spectra of overlapping windowed stretches. size must be a power
// of two for fft. Samples fewer than size give a spectrum of zeros.
std::vector<double> powerspectrum(const std::vector<double>& samples, std::size_t size) {
    std::vector<double> power(size / 2 + 1, 0);
    std::vector<double> window(size);
    double windowpower = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // A Hann window, divided by size and not size - 1, so that windows half a length apart add
        // up to a constant.
        window[i] =
            0.5 - 0.5 * std::cos(2 * PI * static_cast<double>(i) / static_cast<double>(size));
        windowpower += window[i] * window[i];
    }
    std::size_t segments = 0;
    // Stretches overlap by half, and a tail too short for a full one is left out: 4,096 samples
    // with size 1,024 make 7.
    for (std::size_t start = 0; start + size <= samples.size(); start += size / 2) {
        std::vector<std::complex<double>> values(size);
        for (std::size_t i = 0; i < size; ++i) {
            values[i] = samples[start + i] * window[i];
        }
        fft(values);
        for (std::size_t k = 0; k <= size / 2; ++k) {
            // Both halves of the circle in one bin, but for 0 and half the rate.
            const double twice = k == 0 || k == size / 2 ? 1 : 2;
            // With this scaling the bins add up to about the mean square of the signal, so a sine
            // of peak 1 gives a total near 0.5, whatever the size.
            power[k] += twice * std::norm(values[k]) / (windowpower * static_cast<double>(size));
        }
        ++segments;
    }
    for (double& p : power) {
        // The 1 avoids a division by zero when no stretch fitted.
        p /= static_cast<double>(std::max<std::size_t>(segments, 1));
    }
    return power;
}

namespace {

// A weighting's response at hz as power, from a table of (hz, dB) points, between them along the
// logarithm of the frequency, and held beyond its ends.
template <std::size_t N>
double fromtable(const std::array<std::pair<double, double>, N>& table, double hz) {
    // Frequencies at or below the first point keep its value, so hz = 0 does not reach the
    // logarithm.
    double decibels = table.front().second;
    if (hz >= table.back().first) {
        decibels = table.back().second;
    } else if (hz > table.front().first) {
        for (std::size_t i = 1; i < table.size(); ++i) {
            if (hz <= table[i].first) {
                // Between 1,000 Hz at 0 dB and 2,000 Hz at 5.6 dB, 1,414 Hz lies halfway along:
                // 2.8 dB, a power factor of about 1.9.
                const double along = std::log(hz / table[i - 1].first) /
                                     std::log(table[i].first / table[i - 1].first);
                decibels = table[i - 1].second + along * (table[i].second - table[i - 1].second);
                break;
            }
        }
    }
    // Divided by 10 and not 20, because the factor is applied to power, not amplitude.
    return std::pow(10.0, decibels / 10);
}

} // namespace

double table468(double hz) {
    // ITU-R BS.468-4, Table 1: the weighting network's response in dB.
    static constexpr std::array<std::pair<double, double>, 21> TABLE{
        {{31.5, -29.9},  {63, -23.9},    {100, -19.8},  {200, -13.8}, {400, -7.8},  {800, -1.9},
         {1000, 0},      {2000, 5.6},    {3150, 9.0},   {4000, 10.5}, {5000, 11.7}, {6300, 12.2},
         {7100, 12.0},   {8000, 11.4},   {9000, 10.1},  {10000, 8.1}, {12500, 0},   {14000, -5.3},
         {16000, -11.7}, {20000, -22.2}, {31500, -42.7}}};
    // The highest point, 12.2 dB at 6,300 Hz, makes a factor of about 16.6.
    return fromtable(TABLE, hz);
}

double tableA(double hz) {
    // IEC 61672-1: the A weighting at the octave and third-octave points, in dB.
    static constexpr std::array<std::pair<double, double>, 34> TABLE{
        {{10, -70.4},   {12.5, -63.4}, {16, -56.7},   {20, -50.5},  {25, -44.7},  {31.5, -39.4},
         {40, -34.6},   {50, -30.2},   {63, -26.2},   {80, -22.5},  {100, -19.1}, {125, -16.1},
         {160, -13.4},  {200, -10.9},  {250, -8.6},   {315, -6.6},  {400, -4.8},  {500, -3.2},
         {630, -1.9},   {800, -0.8},   {1000, 0},     {1250, 0.6},  {1600, 1.0},  {2000, 1.2},
         {2500, 1.3},   {3150, 1.2},   {4000, 1.0},   {5000, 0.5},  {6300, -0.1}, {8000, -1.1},
         {10000, -2.5}, {12500, -4.3}, {16000, -6.6}, {20000, -9.3}}};
    // At 10,000 Hz, -2.5 dB makes a factor of about 0.56.
    return fromtable(TABLE, hz);
}

double bandpower(const std::vector<double>& spectrum, int rate, double fromhz, double tohz,
                 double (*weight)(double)) {
    // Undoes size / 2 + 1: 513 bins mean a size of 1,024, so at a rate of 44,100 the bins lie
    // about 43 Hz apart.
    const std::size_t size = (spectrum.size() - 1) * 2;
    double sum = 0;
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        const double hz = static_cast<double>(k) * rate / static_cast<double>(size);
        // Both ends belong to the band, so a bin exactly on the border of two adjoining bands
        // counts in both.
        if (hz >= fromhz && hz <= tohz) {
            // A null weight leaves the power as it is.
            sum += spectrum[k] * (weight != nullptr ? weight(hz) : 1.0);
        }
    }
    return sum;
}

SineFit fitsine(const std::vector<double>& samples, double hz, int rate) {
    // Least squares on sin, cos and 1: the normal equations, solved by Cramer's rule.
    std::array<std::array<double, 3>, 3> matrix{};
    std::array<double, 3> right{};
    const auto basis = [&](std::size_t n) {
        const double angle = 2 * PI * hz * static_cast<double>(n) / rate;
        return std::array<double, 3>{std::sin(angle), std::cos(angle), 1.0};
    };
    // Sums the products of the basis functions with each other and with the samples over the whole
    // length.
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const auto b = basis(n);
        for (int i = 0; i < 3; ++i) {
            right[i] += b[i] * samples[n];
            for (int j = 0; j < 3; ++j) {
                matrix[i][j] += b[i] * b[j];
            }
        }
    }
    const auto determinant = [](const std::array<std::array<double, 3>, 3>& m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    // Must not be zero, so the three functions have to be independent: hz may not be 0 or half the
    // rate, where the sine vanishes, and at least three samples are needed.
    const double whole = determinant(matrix);
    std::array<double, 3> solution{};
    for (int c = 0; c < 3; ++c) {
        // Cramer's rule: unknown c is the determinant with column c replaced by the right side,
        // over the whole one.
        auto replaced = matrix;
        for (int r = 0; r < 3; ++r) {
            replaced[r][c] = right[r];
        }
        solution[c] = determinant(replaced) / whole;
    }
    // Sine and cosine parts together give the amplitude whatever the phase: 0.3 and 0.4 make 0.5.
    // The residual starts as the samples, and the loop below takes the fitted wave and offset out
    // of it.
    SineFit fit{std::hypot(solution[0], solution[1]), solution[2], samples};
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const auto b = basis(n);
        fit.residual[n] -= solution[0] * b[0] + solution[1] * b[1] + solution[2];
    }
    return fit;
}

// Finds how far a single bin stands above its surroundings, as the largest ratio of a bin to the
// median of the bins around it, in dB.
double tonalpeak(const std::vector<double>& spectrum, int rate, double fromhz, double tohz,
                 std::size_t width) {
    const std::size_t size = (spectrum.size() - 1) * 2;
    double worst = 0;
    // Leaves out width bins at either end, so that each bin looked at has a full set of neighbours
    // on both sides.
    for (std::size_t k = width; k + width < spectrum.size(); ++k) {
        const double hz = static_cast<double>(k) * rate / static_cast<double>(size);
        if (hz < fromhz || hz > tohz) {
            continue;
        }
        // The 2 * width + 1 bins include k itself. One high bin hardly moves a median, but width
        // must be well above the few bins a windowed tone spreads over, or the tone lifts its own
        // reference.
        std::vector<double> around(spectrum.begin() + static_cast<std::ptrdiff_t>(k - width),
                                   spectrum.begin() + static_cast<std::ptrdiff_t>(k + width + 1));
        worst = std::max(worst, spectrum[k] / median(around));
    }
    // A ratio of 100 gives 20 dB. With no bin in the range worst stays 0 and the result is minus
    // infinity.
    return 10 * std::log10(worst);
}

} // namespace testing_support
