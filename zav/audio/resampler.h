// A sample-rate converter (libsoxr, high quality) for mono float samples, a stage of the chain.
// It runs the converter a piece of about a block of output at a time, so its working memory
// does not depend on the ratio of the rates.
#pragma once

#include "zav/audio/stage.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

struct soxr;

namespace zav::audioimport {

class Resampler : public Stage {
public:
    static constexpr std::size_t OUTPUT_BLOCK = 8192;

    // Raises UnreadableError naming file when libsoxr refuses the rates.
    Resampler(double from, double to, const std::filesystem::path& file);
    ~Resampler() override;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    void process(std::vector<float>& samples) override;
    // The output still held back, at the end of the input, a block at a time.
    bool flush(std::vector<float>& samples) override;
    // About a block of output's worth.
    std::size_t largestinput() const override { return inputpiece_; }

private:
    // Runs the converter until it has taken count samples, adding its output to made.
    void run(const float* samples, std::size_t count, std::vector<float>& made);

    soxr* soxr_;
    std::vector<float> output_;
    std::vector<float> made_;
    std::filesystem::path file_;
    std::size_t inputpiece_; // input samples that make about one block of output
};

} // namespace zav::audioimport
