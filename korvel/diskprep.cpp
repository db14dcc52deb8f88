/*
 * Turns a wave file into disks: loadwave reads the first 256 bytes, wavecheck finds the samples in
 * them and plans the disks, and readdisk then builds one disk's header and sample block for
 * savetransfer to write. hdrbuf is shared by both halves, holding the wave's header during a scan
 * and the disk's header afterwards, so a scan needs the window read anew. The name, time and rate
 * in a disk header come from the window's fields at that moment, not from the scan.
 */
#include "diskprep.h"

#include "binaryfile.h"
#include "headertext.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>

namespace korvel {

namespace {

constexpr std::string_view RIFF_ID = "RIFF";
constexpr int WAVEFMT_OFFSET = 8;
constexpr std::string_view WAVEFMT_ID = "WAVEfmt";
constexpr int FIRST_CHUNK_OFFSET = 12;
constexpr int CHUNK_HEADER_BYTES = 8;
constexpr std::string_view DATA_ID = "data";
constexpr int RATE_FIELD_OFFSET = 24;
constexpr int RATE_FIELD_BYTES = 2;
constexpr std::int64_t LARGEST_DATA_SIZE = 0x7FFFFFFF;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int TIME_DIGITS = 2;
constexpr std::uint32_t BYTE_BASE = 256;

struct DataChunk {
    std::int32_t offset; // of the first sample byte
    std::int32_t size;
};

// Checks no bounds; callers must keep offset plus the id's length inside the window.
bool hasid(const std::array<std::uint8_t, HEADER_WINDOW_BYTES>& window, int offset,
           std::string_view id) {
    return std::memcmp(window.data() + offset, id.data(), id.size()) == 0;
}

std::uint32_t littleendian32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value * BYTE_BASE + bytes[i];
    }
    return value;
}

// Walks the RIFF chunks inside the window; the first chunk whose id is "data" and whose 8-byte
// header lies wholly inside the window wins. Sizes of 2^31 or more are refused.
std::optional<DataChunk>
finddatachunk(const std::array<std::uint8_t, HEADER_WINDOW_BYTES>& window) {
    // 64 bits wide, because a chunk size near 2^32 added to the position would overflow 32.
    std::int64_t pos = FIRST_CHUNK_OFFSET;
    while (pos + CHUNK_HEADER_BYTES <= HEADER_WINDOW_BYTES) {
        const auto at = static_cast<int>(pos);
        const std::uint32_t size = littleendian32(window.data() + at + 4);
        if (hasid(window, at, DATA_ID)) {
            if (size > LARGEST_DATA_SIZE) {
                return std::nullopt;
            }
            return DataChunk{at + CHUNK_HEADER_BYTES, static_cast<std::int32_t>(size)};
        }
        // Chunks are padded to even length, hence the extra byte for odd sizes. A 16-byte fmt
        // chunk at 12 leads to 12 + 8 + 16 = 36, where a data chunk has its samples at 44.
        pos += CHUNK_HEADER_BYTES + std::int64_t{size} + (size & 1u);
    }
    return std::nullopt;
}

std::string timetext(std::int32_t seconds) {
    // Minutes do not roll over into hours: 3725 seconds are 62 minutes and 5 seconds.
    return inttostrformatted(seconds / SECONDS_PER_MINUTE, TIME_DIGITS) + ":" +
           inttostrformatted(seconds % SECONDS_PER_MINUTE, TIME_DIGITS);
}

// Copies text over a field of spaces, at most the field's length.
void putfield(std::uint8_t* field, int length, const std::string& text) {
    std::memset(field, ' ', static_cast<std::size_t>(length));
    std::memcpy(field, text.data(), std::min(text.size(), static_cast<std::size_t>(length)));
}

} // namespace

std::size_t rdfile(const std::filesystem::path& name, std::int64_t offset, std::size_t count,
                   std::uint8_t* buffer) {
    zav::BinaryFile file(name, zav::BinaryFile::Mode::Read);
    file.seek(offset);
    const std::size_t got = file.read(buffer, count);
    file.close();
    return got;
}

DiskPrep::DiskPrep(WindowOps& window, std::filesystem::path programdir)
    : databuf(std::make_unique<std::array<std::uint8_t, zav::DISK_BYTES>>()), window_(window),
      programdir_(std::move(programdir)) {}

std::int32_t DiskPrep::getnum(int index, int n) const {
    std::uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int at = index + i;
        // Bytes outside the window count as 0, so no index can read past hdrbuf.
        const std::uint8_t byte = at >= 0 && at < HEADER_WINDOW_BYTES ? hdrbuf[at] : 0;
        value = value * BYTE_BASE + byte;
    }
    return static_cast<std::int32_t>(value);
}

bool DiskPrep::wavecheck() {
    // Finding "WAVEfmt" at 8 also proves that the fmt chunk comes first, which is what puts the
    // rate at the fixed offset 24.
    if (!hasid(hdrbuf, 0, RIFF_ID) || !hasid(hdrbuf, WAVEFMT_OFFSET, WAVEFMT_ID)) {
        return false;
    }
    const std::optional<DataChunk> data = finddatachunk(hdrbuf);
    const std::int32_t rate = getnum(RATE_FIELD_OFFSET, RATE_FIELD_BYTES);
    // Every refusal comes before the first assignment, so the plan of the wave accepted earlier
    // survives. A zero rate would also divide by zero below.
    if (!data || rate == 0) {
        return false;
    }

    wavelen = data->size;
    waveofs = data->offset;
    const std::int32_t seconds = wavelen / rate;
    // Rounds up: one byte more than two full disks makes three.
    disktotal = wavelen / zav::DISK_BYTES + (wavelen % zav::DISK_BYTES != 0 ? 1 : 0);
    for (int i = 0; i < zav::PLAN_ENTRIES; ++i) {
        // Entry i belongs to disk i + 1.
        trackplan[i] = trackcount(wavelen, i + 1);
    }
    // Taken over only on acceptance, so after a rejected file readdisk still reads from the
    // earlier wave.
    wavepath_ = scannedpath_;

    window_.addmsg("Wave length: " + std::to_string(wavelen) + " bytes");
    window_.addmsg("Wave rate: " + std::to_string(rate) + " Hz");
    window_.addmsg("Wave time: " + timetext(seconds));
    window_.addmsg("Total size: " + std::to_string(disktotal) + " ZAV-disks");
    window_.setedit3text("TIME: " + timetext(seconds));
    window_.setedit4text(std::to_string(rate));
    window_.setupdownmin(1);
    window_.setupdownposition(1);
    window_.setupdownmax(disktotal);
    window_.diskinfoprint();
    return true;
}

bool DiskPrep::loadwave(const std::filesystem::path& wave) {
    std::array<std::uint8_t, HEADER_WINDOW_BYTES> window{};
    // Read into a local window first, so that a file shorter than 256 bytes leaves hdrbuf alone.
    if (rdfile(wave, 0, window.size(), window.data()) != window.size()) {
        return false;
    }
    hdrbuf = window;
    scannedpath_ = wave;
    if (!wavecheck()) {
        window_.addmsg("Incorrect wave file!");
        return false;
    }
    return true;
}

void DiskPrep::makezavheader(int disk) {
    std::array<std::uint8_t, zav::HEADER_BYTES> header{};
    std::memcpy(header.data(), zav::HEADER_SIGNATURE, zav::SIGNATURE_BYTES);
    // Disks count from 1 in the program but from 0 in the header.
    header[zav::DISK_INDEX_OFFSET] = static_cast<std::uint8_t>(disk - 1);
    putfield(header.data() + zav::NAME_OFFSET, zav::NAME_BYTES, tolatin1(window_.edit2text()));
    putfield(header.data() + zav::TIME_OFFSET, zav::TIME_BYTES, tolatin1(window_.edit3text()));
    const std::int32_t rate = ratetexttoint(window_.edit4text());
    // Low byte first: 44100 is stored as 68, then 172, since 172 * 256 + 68 = 44100.
    header[zav::RATE_OFFSET] = static_cast<std::uint8_t>(rate % 256);
    header[zav::RATE_OFFSET + 1] = static_cast<std::uint8_t>(rate / 256);
    std::copy(trackplan.begin(), trackplan.end(), header.begin() + zav::PLAN_OFFSET);
    std::copy(header.begin(), header.end(), hdrbuf.begin());
}

bool DiskPrep::savetransfer(int disk) {
    if (!readdisk(disk)) {
        return false;
    }
    writetransfer();
    return true;
}

bool DiskPrep::readdisk(int disk) {
    if (disktotal == 0 || disk < 1 || disk > disktotal) {
        return false;
    }
    makezavheader(disk);
    // Widened before multiplying, so that the product is computed in 64 bits.
    const std::int64_t start = std::int64_t{disk - 1} * zav::DISK_BYTES;
    const std::int64_t count = std::min<std::int64_t>(wavelen - start, zav::DISK_BYTES);
    const std::size_t got = count > 0 ? rdfile(wavepath_, waveofs + start,
                                               static_cast<std::size_t>(count), databuf->data())
                                      : 0;
    // Also guards the padding below, which needs at least one byte read.
    if (got == 0) {
        window_.addmsg("Error reading file!");
        return false;
    }
    // Fills a short last disk, or one from a file cut short, by repeating its last byte, so that
    // no samples of the disk before stay in the reused buffer.
    std::fill(databuf->begin() + static_cast<std::ptrdiff_t>(got), databuf->end(),
              (*databuf)[got - 1]);
    return true;
}

void DiskPrep::writetransfer() {
    const std::filesystem::path target = transferpath();
    bool created = false;
    try {
        zav::BinaryFile file(target, zav::BinaryFile::Mode::Create);
        created = true;
        file.write(hdrbuf.data(), zav::HEADER_BYTES);
        file.write(databuf->data(), databuf->size());
        file.close();
    } catch (const zav::IoError&) {
        // Half a disk must not reach the converter: drop what was written.
        if (created) {
            // The error_code form does not throw, so a failed removal cannot hide the write error
            // passed on below. If creating the file failed, created is false and nothing is
            // removed.
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
        }
        throw;
    }
}

std::string DiskPrep::diskinfotext(int position) const {
    const bool planned = position >= 1 && position <= zav::PLAN_ENTRIES;
    // Positions beyond the stored plan are worked out afresh with the same trackcount that filled
    // it.
    const int tracks = planned ? trackplan[position - 1] : trackcount(wavelen, position);
    return "Disk " + std::to_string(position) + " of " + std::to_string(disktotal) + "\r\n" +
           "Tracks: " + std::to_string(tracks);
}

} // namespace korvel
