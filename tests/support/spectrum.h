// Measuring sound for the tests: power spectra (Welch's method: Hann windows overlapping by
// half, their powers averaged), the fit of a sine of known frequency, and the ITU-R 468 noise
// weighting taken from the standard's table, apart from the code under test.
#pragma once

#include <cstddef>
#include <vector>

namespace testing_support {

// The power of each frequency bin from 0 to half the rate, of segments of size samples (a power
// of two); bin k lies at k * rate / size.
std::vector<double> powerspectrum(const std::vector<double>& samples, std::size_t size);

// The ITU-R 468 weighting of power at hz, from the standard's table (1 at 1 kHz).
double table468(double hz);

// The A weighting of power at hz, from IEC 61672-1's table (1 at 1 kHz).
double tableA(double hz);

// The sum of a spectrum's bins from fromhz to tohz, each weighted by weight(hz) when given.
double bandpower(const std::vector<double>& spectrum, int rate, double fromhz, double tohz,
                 double (*weight)(double) = nullptr);

struct SineFit {
    double amplitude;             // of the sine found
    double offset;                // the mean beside it
    std::vector<double> residual; // the samples less the sine and the mean
};

// The sine of hz (at rate) that fits the samples best, by least squares.
SineFit fitsine(const std::vector<double>& samples, double hz, int rate);

// The highest bin against the median of the bins around it (width on either side), in dB, over
// the bins from fromhz to tohz: a tone stands out of noise as a high figure.
double tonalpeak(const std::vector<double>& spectrum, int rate, double fromhz, double tohz,
                 std::size_t width);

} // namespace testing_support
