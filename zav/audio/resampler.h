// A sample-rate converter (libsoxr, high quality) for mono float samples that hands its output
// on in blocks of a fixed size, so its memory does not depend on the ratio of the rates.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct soxr;

namespace zav::audioimport {

class Resampler {
public:
    // Told each block of output, at most OUTPUT_BLOCK samples.
    using Sink = std::function<void(const float* samples, std::size_t count)>;
    static constexpr std::size_t OUTPUT_BLOCK = 8192;

    // Raises UnreadableError naming file when libsoxr refuses the rates.
    Resampler(double from, double to, const std::filesystem::path& file);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    void process(const float* samples, std::size_t count, const Sink& sink);
    // The output still held back, at the end of the input.
    void flush(const Sink& sink);

private:
    // Runs the converter until it has taken count samples (all it holds back, for nullptr).
    void run(const float* samples, std::size_t count, const Sink& sink);

    soxr* soxr_;
    std::vector<float> output_;
    std::filesystem::path file_;
    std::size_t inputpiece_; // input samples that make about one block of output
};

} // namespace zav::audioimport
