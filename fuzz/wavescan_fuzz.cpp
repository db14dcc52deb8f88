// Fuzz target: the wave scan over arbitrary 256-byte header windows.
#include "diskprep.h"
#include "recordingwindow.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "wave scan invariant broken: %s\n", what);
        std::abort();
    }
}

// An accepted scan to start from, so that a rejection can be seen to change nothing.
void loadknownwave(korvel::DiskPrep& prep) {
    static const std::uint8_t header[44] = {
        'R', 'I', 'F', 'F', 0, 0, 0,   0,   'W', 'A',  'V',  'E',  'f',  'm',  't',
        ' ', 16,  0,   0,   0, 1, 0,   1,   0,   0x11, 0x2B, 0,    0,    0x11, 0x2B,
        0,   0,   1,   0,   8, 0, 'd', 'a', 't', 'a',  0x40, 0x42, 0x0F, 0};
    prep.hdrbuf.fill(0);
    std::memcpy(prep.hdrbuf.data(), header, sizeof header);
    check(prep.wavecheck(), "the known wave is accepted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testing_support::RecordingWindow window;
    static korvel::DiskPrep prep(window, "/nonexistent"); // its sample buffer is made once
    loadknownwave(prep);
    window.calls.clear();
    window.messages.clear();
    const auto plan = prep.trackplan;
    const auto wavelen = prep.wavelen;
    const auto waveofs = prep.waveofs;
    const auto disktotal = prep.disktotal;

    prep.hdrbuf.fill(0);
    std::memcpy(prep.hdrbuf.data(), data, std::min(size, prep.hdrbuf.size()));
    if (!prep.wavecheck()) {
        check(window.calls.empty(), "a rejection reports nothing");
        check(prep.trackplan == plan && prep.wavelen == wavelen && prep.waveofs == waveofs &&
                  prep.disktotal == disktotal,
              "a rejection changes nothing");
        return 0;
    }
    check(prep.wavelen >= 0, "the length is not negative");
    check(prep.waveofs >= 20 && prep.waveofs <= korvel::HEADER_WINDOW_BYTES,
          "the offset lies in the window");
    check(prep.disktotal == (std::int64_t{prep.wavelen} + zav::DISK_BYTES - 1) / zav::DISK_BYTES,
          "the disk count fits the length");
    const std::int64_t tracks =
        (std::int64_t{prep.wavelen} + zav::BYTES_PER_TRACK - 1) / zav::BYTES_PER_TRACK;
    std::int64_t planned = 0;
    for (const auto entry : prep.trackplan) {
        planned += entry == zav::PLAN_UNUSED ? 0 : entry;
    }
    check(planned == std::min<std::int64_t>(tracks,
                                            std::int64_t{zav::PLAN_ENTRIES} * zav::TRACKS_PER_DISK),
          "the plan adds up to the track count");
    check(window.messages.size() == 4, "four report lines");
    check(window.messages[0] == "Wave length: " + std::to_string(prep.wavelen) + " bytes",
          "length line");
    check(window.messages[3] == "Total size: " + std::to_string(prep.disktotal) + " ZAV-disks",
          "size line");
    check(window.edit3.size() == 11 && window.edit3.starts_with("TIME: "), "time field");
    check(window.messages[1] == "Wave rate: " + window.edit4 + " Hz", "rate line");
    return 0;
}
