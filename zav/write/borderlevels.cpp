/*
 * Reads a short window of the wave file before each border and turns its RMS into a message;
 * prep's sample block is not used.
 */
#include "zav/write/borderlevels.h"

#include "zav/format/geometry.h"
#include "zav/format/wavescan.h"

#include <cmath>

namespace zav {

namespace {

constexpr double MIDPOINT = 128;
constexpr double DECIBELS = 20;

} // namespace

std::vector<Message> borderlevels(const DiskPrep& prep, int rate) {
    std::vector<Message> lines;
    // A sample is one byte, so a rate of 16000 gives 800 bytes. A rate below 10 rounds to 0, and
    // no lines are made.
    const auto span = static_cast<std::size_t>(std::lround(BORDER_SECONDS * rate));
    std::vector<std::uint8_t> samples(span);
    for (int disk = 1; disk < prep.disktotal() && span > 0; ++disk) {
        const std::int64_t border = std::int64_t{disk} * DISK_BYTES;
        const std::size_t got =
            rdfile(prep.wavepath(), prep.waveofs() + border - static_cast<std::int64_t>(span), span,
                   samples.data());
        double power = 0;
        for (std::size_t i = 0; i < got; ++i) {
            const double centred = (samples[i] - MIDPOINT) / MIDPOINT;
            power += centred * centred;
        }
        const double rms = got > 0 ? std::sqrt(power / static_cast<double>(got)) : 0;
        // Kept apart because log10(0) is minus infinity. Samples all at 64 give an RMS of 0.5,
        // said as -6.0.
        if (rms == 0) {
            lines.push_back({Say::BorderSilent, {Number{disk}}});
        } else {
            lines.push_back(
                {Say::BorderLevel, {Number{disk}, Decimal{DECIBELS * std::log10(rms), 1}}});
        }
    }
    return lines;
}

} // namespace zav
