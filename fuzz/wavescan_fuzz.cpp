// Fuzz target: the wave scan over arbitrary 256-byte header windows.
#include "zav/format/wavescan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Aborts by itself instead of using assert, so the checks also hold in builds that define NDEBUG.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "wave scan invariant broken: %s\n", what);
        std::abort();
    }
}

// The sum is 4 + 4 + 4 + 8 bytes.
constexpr int SMALLEST_SAMPLE_OFFSET = 20; // "RIFF", size, "WAVE" and a data chunk header

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zav::ScanWindow window{};
    // Input past the window is ignored, and a shorter input leaves zero bytes at the end.
    std::memcpy(window.data(), data, std::min(size, window.size()));
    const std::optional<zav::WaveScan> scan = zav::wavecheck(window);
    // A refused window is a valid result with nothing further to check.
    if (!scan) {
        return 0;
    }
    check(scan->wavelen >= 0, "the length is not negative");
    check(scan->waveofs >= SMALLEST_SAMPLE_OFFSET && scan->waveofs <= zav::SCAN_WINDOW_BYTES,
          "the offset lies in the window");
    check(scan->rate > 0 && scan->rate <= 0xFFFF, "the rate has 16 bits and is not 0");
    // Rounds up, so 819,201 bytes need 2 disks. The sum is made in 64 bits because a length near
    // 2^31 would overflow an int here.
    check(scan->disktotal == (std::int64_t{scan->wavelen} + zav::DISK_BYTES - 1) / zav::DISK_BYTES,
          "the disk count fits the length");
    const std::int64_t tracks =
        (std::int64_t{scan->wavelen} + zav::BYTES_PER_TRACK - 1) / zav::BYTES_PER_TRACK;
    std::int64_t planned = 0;
    for (const auto entry : scan->trackplan) {
        planned += entry == zav::PLAN_UNUSED ? 0 : entry;
    }
    // The plan has room for 21 disks of 80 tracks, 1,680 in all. A longer wave still counts in
    // full in disktotal, while the plan's sum stops at that limit.
    check(planned == std::min<std::int64_t>(tracks,
                                            std::int64_t{zav::PLAN_ENTRIES} * zav::TRACKS_PER_DISK),
          "the plan adds up to the track count");
    const std::vector<std::string> lines = zav::english(zav::reportlines(*scan));
    check(lines.size() == 4, "four report lines");
    check(lines[0] == "Wave length: " + std::to_string(scan->wavelen) + " bytes", "length line");
    check(lines[1] == "Wave rate: " + std::to_string(scan->rate) + " Hz", "rate line");
    check(lines[3] == "Total size: " + std::to_string(scan->disktotal) + " ZAV-disks", "size line");
    // Eleven characters are exactly the header's time field, which leaves five after "TIME: ".
    const std::string time = zav::timefieldtext(*scan);
    check(time.size() == 11 && time.starts_with("TIME: "), "time field");
    return 0;
}
