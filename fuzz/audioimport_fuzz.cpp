// Fuzz target: arbitrary bytes as a recording, through zavconv's import and the disk path.
// Whatever libsndfile accepts must convert or fail with one of the import's errors; nothing in
// our code may crash or overflow on it.
#include "zav/audio/audioimport.h"
#include "zav/format/toolarge.h"
#include "zav/system/binaryfile.h"
#include "zav/write/diskprep.h"

#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int SMALLEST_RATE = 4000;
constexpr int LARGEST_RATE = 65535;
constexpr int FALLBACK_RATE = 11025;
// Long inputs are cut short so that one run stays quick.
constexpr long long LONGEST_FRAMES = 1 << 20;

std::filesystem::path workfile(const char* name) {
    const std::filesystem::path shm = "/dev/shm";
    const auto base =
        std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    return base / ("zavconv-fuzz-" + std::to_string(getpid()) + "-" + name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path input = workfile("input");
    static const std::filesystem::path wave = workfile("wave.wav");
    static zav::DiskPrep prep; // its sample buffer is made once
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        const zav::audioimport::Source source = zav::audioimport::probe(input);
        if (source.frames > LONGEST_FRAMES) {
            return 0;
        }
        zav::audioimport::Settings settings;
        settings.rate = source.rate >= SMALLEST_RATE && source.rate <= LARGEST_RATE ? source.rate
                                                                                    : FALLBACK_RATE;
        zav::audioimport::importaudio(input, source, settings, wave);
        if (prep.loadwave(wave).outcome == zav::DiskPrep::Outcome::Accepted) {
            prep.readdisk(1);
        }
    } catch (const zav::audioimport::UnreadableError&) {
    } catch (const zav::audioimport::DamagedError&) {
    } catch (const zav::IoError&) {
    } catch (const zav::TooLargeError&) {
    }
    return 0;
}
