#include "recordings.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {
constexpr double TONE = 440.0;
constexpr double FIFTH = 1.5;
constexpr double LEVEL = 2.0 / 3.0;
constexpr sf_count_t BLOCK_FRAMES = 4096;
} // namespace

void writerecording(const std::filesystem::path& file, const Recording& recording) {
    SF_INFO info{};
    info.samplerate = recording.rate;
    info.channels = recording.channels;
    info.format = recording.format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    }
    const auto total = static_cast<sf_count_t>(recording.seconds * recording.rate);
    std::vector<float> block(static_cast<std::size_t>(BLOCK_FRAMES * recording.channels));
    for (sf_count_t start = 0; start < total; start += BLOCK_FRAMES) {
        const sf_count_t frames = std::min(BLOCK_FRAMES, total - start);
        for (sf_count_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(start + i) / recording.rate;
            for (int c = 0; c < recording.channels; ++c) {
                const double frequency = c == 0 ? TONE : TONE * FIFTH;
                block[static_cast<std::size_t>(i * recording.channels + c)] =
                    static_cast<float>(LEVEL * std::sin(2 * std::numbers::pi * frequency * t));
            }
        }
        sf_writef_float(sound, block.data(), frames);
    }
    if (sf_close(sound) != 0) {
        throw std::runtime_error("cannot finish " + file.string());
    }
}

} // namespace testing_support
