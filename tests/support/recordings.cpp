/*
 * Writes sine recordings block by block with libsndfile, and makes MP3 files by handing such a
 * recording to lame. Tag text is converted from UTF-8 to two other encodings, both by way of the
 * code points that codepoints decodes. A recording that cannot be opened or finished, or a failed
 * lame, ends in a runtime_error.
 */
#include "recordings.h"

#include "testfiles.h"

#ifdef _WIN32
// Has to stand before sndfile.h, which declares sf_wchar_open only when this is set.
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
constexpr double FIFTH = 1.5;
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
    // No handle exists after a failed open, so the reason is asked for with a null one.
    if (sound == nullptr) {
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    }
    // Tags go in ahead of the samples, so that they can be placed in the file's header.
    if (!recording.artist.empty()) {
        sf_set_string(sound, SF_STR_ARTIST, recording.artist.c_str());
    }
    if (!recording.title.empty()) {
        sf_set_string(sound, SF_STR_TITLE, recording.title.c_str());
    }
    // A part of a frame is cut off: half a second at 11,025 gives 5,512 frames.
    const auto total = static_cast<sf_count_t>(recording.seconds * recording.rate);
    std::vector<float> block(static_cast<std::size_t>(BLOCK_FRAMES * recording.channels));
    for (sf_count_t start = 0; start < total; start += BLOCK_FRAMES) {
        // The last block may be short: 44,100 frames are ten full blocks and one of 3,140.
        const sf_count_t frames = std::min(BLOCK_FRAMES, total - start);
        for (sf_count_t i = 0; i < frames; ++i) {
            // Time counts from the start of the recording, not of the block, so the wave runs on
            // without a jump between blocks.
            const double t = static_cast<double>(start + i) / recording.rate;
            for (int c = 0; c < recording.channels; ++c) {
                const double frequency = c == 0 ? recording.tone : recording.tone * FIFTH;
                // Samples of one frame lie side by side, channel after channel.
                block[static_cast<std::size_t>(i * recording.channels + c)] = static_cast<float>(
                    recording.level * std::sin(2 * std::numbers::pi * frequency * t));
            }
        }
        sf_writef_float(sound, block.data(), frames);
    }
    if (sf_close(sound) != 0) {
        throw std::runtime_error("cannot finish " + file.string());
    }
}

namespace {

// The code points of UTF-8 text of one, two and three bytes.
std::vector<unsigned> codepoints(const std::string& utf8) {
    std::vector<unsigned> codes;
    // The text must be whole, valid UTF-8, since following bytes are taken without a check.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto next = [&](std::size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(utf8[at]) & 0x3F);
        };
        if (byte < 0x80) {
            codes.push_back(byte);
            i += 1;
        } else if (byte < 0xE0) {
            // Five bits of the lead byte and six of the next: D0 96 gives 0x400 + 0x16 = 0x416.
            codes.push_back((byte & 0x1FU) << 6 | next(i + 1));
            i += 2;
        } else {
            codes.push_back((byte & 0x0FU) << 12 | next(i + 1) << 6 | next(i + 2));
            i += 3;
        }
    }
    return codes;
}

} // namespace

std::string tocp1251(const std::string& utf8) {
    std::string out;
    for (const unsigned code : codepoints(utf8)) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code == 0x401 || code == 0x451) { // Ё, ё
            out += static_cast<char>(code == 0x401 ? 0xA8 : 0xB8);
        } else {
            // The letters from 0x410 to 0x44F lie in the same order from 0xC0 to 0xFF, so 0x430
            // becomes 0xE0. Beyond ASCII and the two letters above, the text may hold only these.
            out += static_cast<char>(code - 0x410 + 0xC0);
        }
    }
    return out;
}

std::string toutf16(const std::string& utf8, bool little) {
    std::string out;
    // Codes from at most three bytes fit one 16-bit unit, so no surrogate pairs arise. 0x410 is
    // written 10 04 when little, else 04 10.
    for (const unsigned code : codepoints(utf8)) {
        const char high = static_cast<char>(code >> 8);
        const char low = static_cast<char>(code & 0xFF);
        out += little ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

bool havelame() {
    return run("command -v lame >/dev/null 2>&1") == 0;
}

void writemp3(const std::filesystem::path& file, double seconds, const std::string& options) {
    // The ending is added, not replaced, so tone.mp3 gives tone.mp3.wav and the two names differ.
    std::filesystem::path wave = file;
    wave += ".wav";
    writerecording(wave, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, CD_RATE, 2, seconds});
    // The options go in unquoted so that the shell splits them into separate arguments.
    if (run("lame --quiet " + options + " " + quoted(wave) + " " + quoted(file)) != 0) {
        throw std::runtime_error("lame could not write " + file.string());
    }
    std::filesystem::remove(wave);
}

void damage(const std::filesystem::path& file, std::size_t count) {
    Bytes bytes = readbytes(file);
    const Bytes garbage = randombytes(count, 1);
    for (const std::size_t quarter : {1, 2, 3}) {
        // In a file of 4,000 bytes the runs start at 1,000, 2,000 and 3,000. The last one must
        // still fit, so count may be at most 1,000 there; the file keeps its length.
        const std::size_t at = bytes.size() * quarter / 4;
        std::copy(garbage.begin(), garbage.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    writebytes(file, bytes);
}

} // namespace testing_support
