// The stages that shape a recording's sound for 8 bits, each on mono samples from -1 to 1: a
// high-pass that takes out DC and rumble (which waste the 8-bit range), a compressor that brings
// quiet passages up above the 8-bit floor, and a look-ahead limiter that keeps every peak below
// full scale. Their coefficients use the four operations and square roots alone, which every
// platform rounds alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace zav::audioimport {

// Two first-order high-pass sections in a row (12 dB an octave below the corner).
class HighPass {
public:
    HighPass(double cornerhz, int rate);
    void process(float* samples, std::size_t count);

private:
    struct Section {
        double input = 0;
        double output = 0;
    };
    double pole_;
    double scale_;
    Section first_;
    Section second_;
};

// The one compressor preset: an RMS detector (attack 10 ms, release 200 ms), 4:1 above
// -30 dBFS RMS, then 15 dB of make-up gain.
class Compressor {
public:
    static constexpr double THRESHOLD_DB = -30;
    static constexpr double RATIO = 4;
    static constexpr double MAKEUP_DB = 15;
    static constexpr double ATTACK_SECONDS = 0.010;
    static constexpr double RELEASE_SECONDS = 0.200;

    explicit Compressor(int rate);
    float operator()(float sample);

private:
    double attack_;
    double release_;
    double power_ = 0;
};

// A look-ahead limiter: the gain falls over the 5 ms before a peak that would pass the ceiling,
// so that it does not, and comes back over 50 ms after it. Its samples come out 5 ms late;
// flush() gives the last ones.
class Limiter {
public:
    // The ceiling leaves room below full scale for the dither and the shaped noise.
    static constexpr double CEILING = 124.0 / 128.0;
    static constexpr double LOOKAHEAD_SECONDS = 0.005;
    static constexpr double RELEASE_SECONDS = 0.050;

    explicit Limiter(int rate);
    void process(const float* samples, std::size_t count, std::vector<float>& out);
    void flush(std::vector<float>& out);
    // Samples whose gain the limiter lowered.
    long long limited() const { return limited_; }

private:
    void push(float sample, double required, std::vector<float>& out);

    std::size_t lookahead_;
    double releasestep_;
    std::size_t seen_ = 0;
    std::deque<float> delayed_;
    std::deque<std::pair<std::size_t, double>> lowest_; // a falling run of required gains
    std::deque<double> held_;                           // the last lookahead + 1 held gains
    double heldsum_ = 0;
    double released_ = 1;
    long long limited_ = 0;
};

} // namespace zav::audioimport
