// Noise shaping for the 8-bit quantiser: the error of each sample (dither and rounding) is fed
// back through a filter, so that the noise moves to where the ear hears it least. The filter is
// designed for the target rate against both ear weightings in use, ITU-R 468 and A: of all
// filters of its order that keep the noise's logarithmic mean (the most any feedback can do), it
// is the one whose noise is least under a blend of the two, found by linear prediction of the
// blend's spectrum. The blend leans as far towards 468 as it can while the A-weighted noise grows
// by at most half a decibel: pushing the noise where 468 hears least would put it where A hears
// most. The design uses the four operations and square roots alone, which every platform rounds
// alike: the same recording gives the same bytes on Linux and Windows.
#pragma once

#include <vector>

namespace zav::audioimport {

// The ITU-R 468 weighting of noise power at hz (1 at 1 kHz, about 16.6 at its peak near 6.3 kHz).
double weighting468(double hz);

// The A weighting of noise power at hz (1 at 1 kHz, about 1.35 at its peak near 2.5 kHz).
double weightingA(double hz);

// The noise transfer function 1 + a[0] z^-1 + a[1] z^-2 + ... for rate: the a's.
std::vector<double> noiseshape(int rate);

} // namespace zav::audioimport
