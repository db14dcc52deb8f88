// The end of the sound chain: samples from -1 to 1 made 8-bit (with dither, and the noise shaped
// where asked), digital silence kept silent, and written to the wave a block at a time. Where
// the samples were changed on their way (a gain, a filter's overshoot), what lies past full scale
// is clipped and counted.
#pragma once

#include "zav/audio/quantiser.h"
#include "zav/audio/silencekeeper.h"
#include "zav/format/wavewriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zav::audioimport {

class EightBitOut {
public:
    struct Making {
        int rate;
        bool dither;
        std::vector<double> shape; // the noise shape, or none
        bool counting;             // whether to count the samples past full scale
        // The first and the last sample written at the midpoint, 128 (the ends faded to
        // silence, where dither would leave them a step off).
        bool midpointends = false;
    };

    EightBitOut(BinaryFile& wave, Making making);

    // Raises IoError, or TooLargeError when the samples would reach 2 GiB.
    void write(const std::vector<float>& samples);
    // The bytes still held, and the wave's header. Raises IoError.
    void finish();

    long long clipped() const { return clipped_; }
    long long samples() const { return samples_; }

private:
    void writeblock(const float* samples, std::size_t count);
    // Hands bytes to the wave, holding the last one back where the ends are the midpoint's.
    void append(std::uint8_t* bytes, std::size_t count);

    Quantiser quantise_;
    bool counting_;
    bool midpointends_;
    std::optional<SilenceKeeper> keeper_;
    EightBitWaveWriter out_;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::vector<std::uint8_t> kept_;
    bool started_ = false;
    std::optional<std::uint8_t> last_;
    long long clipped_ = 0;
    long long samples_ = 0;
};

} // namespace zav::audioimport
