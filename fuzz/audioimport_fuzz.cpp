// Fuzz target: arbitrary bytes as a recording, through zavconv's import and the wave scan of
// what it writes, all in memory (no disk is touched). Whatever libsndfile accepts must convert or
// fail with one of the import's errors; nothing in our code may crash or overflow on it.
#include "zav/audio/audioimport.h"
#include "zav/format/toolarge.h"
#include "zav/format/wavescan.h"
#include "zav/system/binaryfile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int SMALLEST_RATE = 4000;
constexpr int LARGEST_RATE = 65535;
constexpr int FALLBACK_RATE = 11025;
// Rates so far from the target that libsoxr's set-up of the filter alone (a table for the ratio,
// filled anew each run) outweighs the rest of a run: our resampler's blocks and flush are reached
// as well at a ratio of 64.
constexpr int LARGEST_RATIO = 64;
// Long recordings, or short ones resampled into long ones, are passed over so that a run stays
// quick: the search is for the readers' and the import's faults, which short ones reach.
constexpr long long LONGEST_FRAMES = 1 << 16;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "import invariant broken: %s\n", what);
        std::abort();
    }
}

// The imported wave, written into memory: an import longer than it holds stops with IoError.
constexpr std::size_t WAVE_BYTES = 8 << 20;
std::vector<char>& wavebytes() {
    static std::vector<char> bytes(WAVE_BYTES);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zav::audioimport::Recording recording("input", {data, size});
    try {
        const zav::audioimport::Source source = zav::audioimport::probe(recording);
        if (source.frames > LONGEST_FRAMES) {
            return 0;
        }
        zav::audioimport::Settings settings;
        settings.rate = source.rate >= SMALLEST_RATE && source.rate <= LARGEST_RATE ? source.rate
                                                                                    : FALLBACK_RATE;
        if (source.rate > 0 && (source.frames * settings.rate / source.rate > LONGEST_FRAMES ||
                                settings.rate / source.rate > LARGEST_RATIO ||
                                source.rate / settings.rate > LARGEST_RATIO)) {
            return 0;
        }
        zav::BinaryFile wave("wave.wav", fmemopen(wavebytes().data(), wavebytes().size(), "w+"));
        zav::audioimport::importaudio(recording, source, settings, wave);
        // What the import writes is a wave the scan takes, at the rate asked for.
        zav::ScanWindow window{};
        std::copy_n(wavebytes().begin(), window.size(), window.begin());
        const std::optional<zav::WaveScan> scan = zav::wavecheck(window);
        check(scan.has_value(), "the scan takes the imported wave");
        check(scan->rate == settings.rate, "the wave has the rate asked for");
    } catch (const zav::audioimport::UnreadableError&) {
    } catch (const zav::audioimport::DamagedError&) {
    } catch (const zav::IoError&) {
    } catch (const zav::TooLargeError&) {
    }
    return 0;
}
