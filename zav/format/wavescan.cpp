/*
 * Finds the sample data and the rate in the opening bytes of a wave file and works out the figures
 * reported for it. wavecheck tests the ids, walks the chunks and hands the result to withlength,
 * which fills in what depends on the length. withrange narrows a scan to part of its data and goes
 * through withlength as well, so the figures keep in step. Scans are taken and returned by value,
 * so the caller's own stays unchanged.
 */
#include "zav/format/wavescan.h"

#include "zav/format/headertext.h"
#include "zav/format/littleendian.h"
#include "zav/format/riff.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zav {

namespace {

constexpr std::string_view RIFF_ID = "RIFF";
constexpr int WAVEFMT_OFFSET = static_cast<int>(riff::WAVE_OFFSET);
constexpr std::string_view WAVEFMT_ID = "WAVEfmt"; // the character after "fmt" is not looked at
constexpr int FIRST_CHUNK_OFFSET = 12;
constexpr int CHUNK_SIZE_OFFSET = 4;
constexpr int CHUNK_HEADER_BYTES = 8;
constexpr std::string_view DATA_ID = "data";
constexpr int RATE_FIELD_OFFSET = static_cast<int>(riff::RATE_OFFSET);
constexpr int RATE_FIELD_BYTES = 2; // only the low 16 bits of the rate count
constexpr int NUMBER_BYTES = 4;     // bytes past the fourth only add multiples of 2^32

struct DataChunk {
    std::int32_t offset; // of the first sample byte
    std::int32_t size;
};

// The caller keeps offset plus the id's length inside the window, as finddatachunk does by its
// loop condition.
bool hasid(const ScanWindow& window, int offset, std::string_view id) {
    return std::memcmp(window.data() + offset, id.data(), id.size()) == 0;
}

// Walks the RIFF chunks inside the window; the first chunk whose id is "data" and whose 8-byte
// header lies wholly inside the window wins. Sizes of 2^31 or more are refused.
std::optional<DataChunk> finddatachunk(const ScanWindow& window) {
    // 64 bits wide, because adding a chunk size near 2^32 would overflow an int before the loop
    // could stop.
    std::int64_t pos = FIRST_CHUNK_OFFSET;
    while (pos + CHUNK_HEADER_BYTES <= SCAN_WINDOW_BYTES) {
        const auto at = static_cast<int>(pos);
        const std::uint32_t size =
            read_little_endian(window.data() + at + CHUNK_SIZE_OFFSET, NUMBER_BYTES);
        if (hasid(window, at, DATA_ID)) {
            // A data chunk that is too large ends the search; no later one is tried.
            if (size > riff::LARGEST_DATA) {
                return std::nullopt;
            }
            return DataChunk{at + CHUNK_HEADER_BYTES, static_cast<std::int32_t>(size)};
        }
        // A chunk of odd size is followed by a pad byte. A 16-byte "fmt " chunk at 12 leads to 12
        // + 8 + 16 = 36, and a data chunk there has its samples at 44.
        pos += CHUNK_HEADER_BYTES + std::int64_t{size} + (size & 1u);
    }
    return std::nullopt;
}

} // namespace

std::size_t rdfile(const std::filesystem::path& name, std::int64_t offset, std::size_t count,
                   std::uint8_t* buffer) {
    // Opened anew for each call, so no read position carries over from one call to the next.
    BinaryFile file(name, BinaryFile::Mode::Read);
    file.seek(offset);
    const std::size_t got = file.read(buffer, count);
    file.close();
    return got;
}

std::int32_t getnum(const ScanWindow& hdrbuf, int index, int n) {
    std::array<std::uint8_t, NUMBER_BYTES> bytes{};
    for (int i = 0; i < std::min(n, NUMBER_BYTES); ++i) {
        const int at = index + i;
        // Bytes outside the window count as 0. The bytes 44 AC with n = 2 give 0xAC44 = 44100.
        bytes[i] = at >= 0 && at < SCAN_WINDOW_BYTES ? hdrbuf[at] : 0;
    }
    return static_cast<std::int32_t>(read_little_endian(bytes.data(), bytes.size()));
}

std::optional<WaveScan> wavecheck(const ScanWindow& hdrbuf) {
    // Matching "WAVEfmt" in one piece requires the fmt chunk to come first, which is what allows
    // the rate to be read at a fixed offset.
    if (!hasid(hdrbuf, 0, RIFF_ID) || !hasid(hdrbuf, WAVEFMT_OFFSET, WAVEFMT_ID)) {
        return std::nullopt;
    }
    const std::optional<DataChunk> data = finddatachunk(hdrbuf);
    const std::int32_t rate = getnum(hdrbuf, RATE_FIELD_OFFSET, RATE_FIELD_BYTES);
    // A rate of 0 has to be refused here, as withlength divides by it.
    if (!data || rate == 0) {
        return std::nullopt;
    }
    WaveScan scan;
    scan.waveofs = data->offset;
    scan.rate = rate;
    return withlength(scan, data->size);
}

WaveScan withlength(WaveScan scan, std::int32_t wavelen) {
    scan.wavelen = wavelen;
    // Whole seconds, at rate bytes a second: 1,000,000 bytes at 44100 give 22.
    scan.seconds = scan.wavelen / scan.rate;
    // Rounds up by the remainder; adding DISK_BYTES - 1 before dividing could overflow for a
    // length near 2^31.
    scan.disktotal = scan.wavelen / DISK_BYTES + (scan.wavelen % DISK_BYTES != 0 ? 1 : 0);
    for (int i = 0; i < PLAN_ENTRIES; ++i) {
        scan.trackplan[i] = trackcount(scan.wavelen, i + 1);
    }
    return scan;
}

WaveScan withrange(WaveScan scan, std::int32_t first, std::int32_t count) {
    // first counts from the scan's present start, so ranges applied one after another add up.
    scan.waveofs += first;
    return withlength(scan, count);
}

std::vector<Message> reportlines(const WaveScan& scan) {
    return {{Say::WaveLength, {Number{scan.wavelen}}},
            {Say::WaveRate, {Number{scan.rate}}},
            {Say::WaveTime, {Text{timetext(scan.seconds)}}},
            {Say::TotalSize, {Number{scan.disktotal}}}};
}

// Uses the same seconds as the WaveTime line of reportlines, so the two show the same time.
std::string timefieldtext(const WaveScan& scan) {
    return "TIME: " + timetext(scan.seconds);
}

} // namespace zav
