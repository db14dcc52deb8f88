#include "recordings.h"

#include "testfiles.h"

#ifdef _WIN32
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <algorithm>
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
constexpr int CD_RATE = 44100;
} // namespace

void writerecording(const std::filesystem::path& file, const Recording& recording) {
    SF_INFO info{};
    info.samplerate = recording.rate;
    info.channels = recording.channels;
    info.format = recording.format;
#ifdef _WIN32
    SNDFILE* sound = sf_wchar_open(file.c_str(), SFM_WRITE, &info);
#else
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
#endif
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

bool havelame() {
    return run("command -v lame >/dev/null 2>&1") == 0;
}

void writemp3(const std::filesystem::path& file, double seconds, const std::string& options) {
    std::filesystem::path wave = file;
    wave += ".wav";
    writerecording(wave, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, CD_RATE, 2, seconds});
    if (run("lame --quiet " + options + " " + quoted(wave) + " " + quoted(file)) != 0) {
        throw std::runtime_error("lame could not write " + file.string());
    }
    std::filesystem::remove(wave);
}

void damage(const std::filesystem::path& file, std::size_t count) {
    Bytes bytes = readbytes(file);
    const Bytes garbage = randombytes(count, 1);
    for (const std::size_t quarter : {1, 2, 3}) {
        const std::size_t at = bytes.size() * quarter / 4;
        std::copy(garbage.begin(), garbage.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    writebytes(file, bytes);
}

} // namespace testing_support
