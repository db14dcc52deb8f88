// The stages that shape a recording's sound for 8 bits, each on mono samples from -1 to 1: a
// high-pass that takes out DC and rumble (which waste the 8-bit range), a compressor that brings
// quiet passages up above the 8-bit floor, and a look-ahead limiter that keeps every peak below
// full scale. Their coefficients use the four operations and square roots alone, which every
// platform rounds alike.
#pragma once

#include "zav/audio/stage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zav::audioimport {

// A second-order Butterworth high-pass: 3 dB down at the corner, a quarter of a decibel at twice
// it, 12 dB an octave below it. The corner is held at a quarter of the rate at the most.
class HighPass : public Stage {
public:
    HighPass(double cornerhz, int rate);
    void process(std::vector<float>& samples) override;

private:
    double b0_;
    double b1_;
    double b2_;
    double a1_;
    double a2_;
    double x1_ = 0;
    double x2_ = 0;
    double y1_ = 0;
    double y2_ = 0;
};

// The one compressor preset: an RMS detector (attack 10 ms, release 200 ms), 4:1 above
// -30 dBFS RMS, then 15 dB of make-up gain.
class Compressor : public Stage {
public:
    static constexpr double THRESHOLD_DB = -30;
    static constexpr double RATIO = 4;
    static constexpr double MAKEUP_DB = 15;
    static constexpr double ATTACK_SECONDS = 0.010;
    static constexpr double RELEASE_SECONDS = 0.200;

    explicit Compressor(int rate);
    void process(std::vector<float>& samples) override;

private:
    double gainfor(double power) const;

    double attack_;
    double release_;
    double power_ = 0;
    double gain_;
    double ramp_ = 0;    // the gain's change at each sample of this step
    double stepsum_ = 0; // the power of this step's samples so far
    std::size_t stepfill_ = 0;
};

// A look-ahead limiter: the gain falls over the 5 ms before a peak that would pass the ceiling,
// so that it does not, and comes back over 50 ms after it. Its samples come out 5 ms late;
// flush() gives the last ones.
class Limiter : public Stage {
public:
    // The ceiling leaves room below full scale for the dither and the shaped noise.
    static constexpr double CEILING = 124.0 / 128.0;
    static constexpr double LOOKAHEAD_SECONDS = 0.005;
    static constexpr double RELEASE_SECONDS = 0.050;

    explicit Limiter(int rate);
    void process(std::vector<float>& samples) override;
    bool flush(std::vector<float>& samples) override;
    // Samples whose gain the limiter lowered, and the lowest gain it gave one (1 for none).
    long long limited() const { return limited_; }
    double lowestgain() const { return lowestgain_; }

private:
    struct Required {
        std::size_t sample;
        double gain;
    };
    void push(float sample, double required, std::vector<float>& out);
    // Whether no gain below 1 is held or will be: samples below the ceiling pass as they are.
    bool idle() const;
    void passthrough(const float* samples, std::size_t count, std::vector<float>& out);

    std::vector<float> out_; // what process() gives out
    std::size_t lookahead_;
    double releasestep_;
    std::size_t seen_ = 0;
    // Rings of lookahead + 1 places: the samples held back, the gains held, and a run of
    // required gains rising from the lowest (the lowest of the last lookahead + 1 in front).
    std::vector<float> delayed_;
    std::vector<double> held_;
    std::vector<Required> lowest_;
    std::size_t lowestfront_ = 0;
    std::size_t lowestback_ = 0;
    std::size_t lowestcount_ = 0;
    std::size_t slot_ = 0;
    double heldsum_;
    std::size_t lowheld_ = 0; // held gains below 1
    double released_ = 1;
    long long limited_ = 0;
    double lowestgain_ = 1;
};

} // namespace zav::audioimport
