// Keeps digital silence silent: where a recording holds a run of samples at zero (or below
// -90 dBFS) of at least 50 ms, its 8-bit samples are the midpoint, 128, with no dither hiss; the
// dither (and the shaped noise) fades out over the first 10 ms of the run and back in over its
// last 10 ms, so that neither edge clicks. The quantiser runs on through the run, so that the
// noise shaper's state is whole where the sound comes back. A run is known to be long only 50 ms
// after it starts: bytes come out up to that much later than they went in; flush() gives the
// last ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace zav::audioimport {

class SilenceKeeper {
public:
    static constexpr double LONGEST_QUIET = 3.1622776601683795e-5; // -90 dBFS
    static constexpr double RUN_SECONDS = 0.050;
    static constexpr double FADE_SECONDS = 0.010;

    explicit SilenceKeeper(int rate);

    // samples (from -1 to 1, as quantised) and the bytes they became; the bytes decided are
    // appended to out.
    void process(const float* samples, const std::uint8_t* bytes, std::size_t count,
                 std::vector<std::uint8_t>& out);
    // The bytes still held: the recording has ended.
    void flush(std::vector<std::uint8_t>& out);

private:
    // byte with its noise kept at the share kept (from 0 to 1) on the whole.
    std::uint8_t faded(std::uint8_t byte, double kept);
    // The share of the noise a byte keeps fade bytes into a fade, counted from 1.
    double ramp(std::size_t into) const;
    // The run of silence has proved long: its bytes but the last fade are given out, the noise
    // fading out over the first.
    void becomelong(std::vector<std::uint8_t>& out);
    // The sound comes back after a long run: the bytes held fade the noise back in.
    void endlong(std::vector<std::uint8_t>& out);

    std::size_t run_;  // samples that make a run long
    std::size_t fade_; // samples over which the noise fades
    // The bytes of the silent run so far, while it is not yet known to be long.
    std::vector<std::uint8_t> pending_;
    bool long_ = false;
    // In a long run, its last bytes, held so that the noise can fade in before the sound comes
    // back.
    std::deque<std::uint8_t> tail_;
    std::uint32_t state_;
};

} // namespace zav::audioimport
