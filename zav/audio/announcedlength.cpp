#include "zav/audio/announcedlength.h"

#include "zav/system/binaryfile.h"

#include <array>
#include <cstring>

namespace zav::audioimport {

namespace {

using Id = std::array<char, 4>;

constexpr std::size_t ID_BYTES = 4;
constexpr std::size_t CHUNK_HEADER = 8; // an id and a 32-bit size
constexpr std::size_t FORM_HEADER = 12; // "RIFF" or "FORM", its size, its type
constexpr std::size_t SSND_PREFIX = 8;  // the SSND chunk's offset and block size fields
constexpr std::size_t W64_GUID_BYTES = 16;
constexpr std::size_t W64_CHUNK_HEADER = 24; // a GUID and a 64-bit size that counts them
constexpr std::size_t W64_ALIGNMENT = 8;
constexpr int MOST_CHUNKS = 1000; // a header of more chunks is not walked to its end

// Sizes that announce no length: writers that cannot seek back leave these (0, sox's 0x7FFFF000,
// and -1 of many others, RF64's among them).
constexpr std::array<std::uint32_t, 3> NO_LENGTH = {0, 0x7FFFF000, 0xFFFFFFFF};

constexpr std::array<std::uint8_t, W64_GUID_BYTES> W64_RIFF = {
    'r', 'i', 'f', 'f', 0x2E, 0x91, 0xCF, 0x11, 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
constexpr std::array<std::uint8_t, W64_GUID_BYTES> W64_DATA = {
    'd', 'a', 't', 'a', 0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

std::uint64_t littleendian(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::uint64_t bigendian(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool is(const std::uint8_t* bytes, const char* id) {
    return std::memcmp(bytes, id, ID_BYTES) == 0;
}

bool announces_no_length(std::uint64_t size) {
    for (const std::uint32_t mark : NO_LENGTH) {
        if (size == mark) {
            return true;
        }
    }
    return false;
}

// Reads count bytes at offset; false where the file ends first.
bool readat(BinaryFile& in, std::uint64_t offset, std::uint8_t* bytes, std::size_t count) {
    in.seek(static_cast<std::int64_t>(offset));
    return in.read(bytes, count) == count;
}

// Where the chunks cannot be walked (a chunk whose size field is wrong), the first "data" id in
// the header's first bytes, as libsndfile finds it then: its size, or that the file ends inside
// its header.
AnnouncedData searcheddata(BinaryFile& in) {
    constexpr std::size_t SEARCHED = 4096;
    std::array<std::uint8_t, SEARCHED> start{};
    in.seek(0);
    const std::size_t got = in.read(start.data(), start.size());
    for (std::size_t at = FORM_HEADER; at + ID_BYTES <= got; ++at) {
        if (is(start.data() + at, "data")) {
            if (at + CHUNK_HEADER > got) {
                return {std::nullopt, got < SEARCHED};
            }
            const std::uint64_t size = littleendian(start.data() + at + ID_BYTES, 4);
            return {announces_no_length(size) ? std::nullopt : std::optional(size), false};
        }
    }
    return {};
}

// RIFF WAVE and RF64: 32-bit little-endian chunk sizes; RF64 gives the data size in "ds64".
AnnouncedData riffdata(BinaryFile& in, bool rf64) {
    std::optional<std::uint64_t> ds64size;
    std::uint64_t at = FORM_HEADER;
    for (int chunk = 0; chunk < MOST_CHUNKS; ++chunk) {
        std::array<std::uint8_t, CHUNK_HEADER + 16> header{};
        if (!readat(in, at, header.data(), CHUNK_HEADER)) {
            return searcheddata(in);
        }
        const std::uint64_t size = littleendian(header.data() + ID_BYTES, 4);
        if (rf64 && is(header.data(), "ds64")) {
            constexpr std::size_t DATA_SIZE_OFFSET = 8; // after the RIFF size
            if (readat(in, at + CHUNK_HEADER, header.data(), 16)) {
                ds64size = littleendian(header.data() + DATA_SIZE_OFFSET, 8);
            }
        } else if (is(header.data(), "data")) {
            if (rf64 && ds64size && size == 0xFFFFFFFF) {
                return {ds64size, false};
            }
            return {announces_no_length(size) ? std::nullopt : std::optional(size), false};
        }
        at += CHUNK_HEADER + size + (size & 1);
    }
    return {};
}

// Sony Wave64: GUIDs for ids, 64-bit sizes that count the chunk's own header, 8-byte alignment.
std::optional<std::uint64_t> wave64data(BinaryFile& in) {
    std::uint64_t at = W64_CHUNK_HEADER + W64_GUID_BYTES; // the riff chunk's header, "wave"
    for (int chunk = 0; chunk < MOST_CHUNKS; ++chunk) {
        std::array<std::uint8_t, W64_CHUNK_HEADER> header{};
        if (!readat(in, at, header.data(), header.size())) {
            return std::nullopt;
        }
        const std::uint64_t size = littleendian(header.data() + W64_GUID_BYTES, 8);
        if (std::equal(W64_DATA.begin(), W64_DATA.end(), header.begin())) {
            return size >= W64_CHUNK_HEADER ? std::optional(size - W64_CHUNK_HEADER) : std::nullopt;
        }
        if (size < W64_CHUNK_HEADER) {
            return std::nullopt;
        }
        at += (size + W64_ALIGNMENT - 1) / W64_ALIGNMENT * W64_ALIGNMENT;
    }
    return std::nullopt;
}

// AIFF and AIFF-C: 32-bit big-endian chunk sizes; the samples follow the SSND chunk's offset.
std::optional<std::uint64_t> aiffdata(BinaryFile& in) {
    std::uint64_t at = FORM_HEADER;
    for (int chunk = 0; chunk < MOST_CHUNKS; ++chunk) {
        std::array<std::uint8_t, CHUNK_HEADER + SSND_PREFIX> header{};
        if (!readat(in, at, header.data(), CHUNK_HEADER)) {
            return std::nullopt;
        }
        const std::uint64_t size = bigendian(header.data() + ID_BYTES, 4);
        if (is(header.data(), "SSND")) {
            if (announces_no_length(size) || size < SSND_PREFIX ||
                !readat(in, at + CHUNK_HEADER, header.data() + CHUNK_HEADER, SSND_PREFIX)) {
                return std::nullopt;
            }
            const std::uint64_t offset = bigendian(header.data() + CHUNK_HEADER, 4);
            return size - SSND_PREFIX >= offset ? std::optional(size - SSND_PREFIX - offset)
                                                : std::nullopt;
        }
        at += CHUNK_HEADER + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace

AnnouncedData announced_data_bytes(const Recording& recording) {
    const std::unique_ptr<BinaryFile> file = recording.openfile();
    BinaryFile& in = *file;
    std::array<std::uint8_t, W64_GUID_BYTES> start{};
    if (in.read(start.data(), start.size()) != start.size()) {
        return {};
    }
    const std::uint8_t* type = start.data() + CHUNK_HEADER;
    if (is(start.data(), "RIFF") && is(type, "WAVE")) {
        return riffdata(in, false);
    }
    if (is(start.data(), "RF64") && is(type, "WAVE")) {
        return riffdata(in, true);
    }
    if (std::equal(W64_RIFF.begin(), W64_RIFF.end(), start.begin())) {
        return {wave64data(in), false};
    }
    if (is(start.data(), "FORM") && (is(type, "AIFF") || is(type, "AIFC"))) {
        return {aiffdata(in), false};
    }
    return {};
}

} // namespace zav::audioimport
