/*
 * Recognises MPEG audio from bytes already read, without touching the file itself. A caller uses
 * the ID3v2 size to find the first frame, then asks whether that frame carries a header with the
 * stream's length. Each check compares against the size it was given before it reads, so a short
 * buffer gives 0 or false.
 */
#include "zav/audio/mpegframe.h"

#include <cstring>

namespace zav::mpegframe {

namespace {

constexpr std::size_t ID3_HEADER_BYTES = 10;
constexpr std::size_t ID3_FOOTER_BYTES = 10;
constexpr std::uint8_t ID3_FOOTER_FLAG = 0x10;
constexpr int SYNCSAFE_BITS = 7;
constexpr std::size_t ID3_SIZE_OFFSET = 6;
constexpr std::size_t ID3_FLAGS_OFFSET = 5;

constexpr std::size_t FRAME_HEADER_BYTES = 4;
constexpr std::size_t CRC_BYTES = 2;
constexpr std::uint8_t SYNC_HIGH = 0xFF;
constexpr std::uint8_t SYNC_LOW_MASK = 0xE0;
constexpr int VERSION_MPEG1 = 3;
constexpr int VERSION_RESERVED = 1;
constexpr int CHANNEL_MODE_MONO = 3;
// The side information in front of a Layer III frame's data, by version and channels.
constexpr std::size_t SIDE_INFO_MPEG1_MONO = 17;
constexpr std::size_t SIDE_INFO_MPEG1_STEREO = 32;
constexpr std::size_t SIDE_INFO_MPEG2_MONO = 9;
constexpr std::size_t SIDE_INFO_MPEG2_STEREO = 17;
constexpr std::size_t VBRI_OFFSET = FRAME_HEADER_BYTES + 32;
constexpr std::size_t TAG_BYTES = 4;
constexpr std::size_t XING_FLAGS_BYTES = 4;
constexpr std::uint8_t XING_FRAMES_FLAG = 0x01;

bool hastag(const std::uint8_t* at, std::size_t room, const char* tag) {
    return room >= TAG_BYTES && std::memcmp(at, tag, TAG_BYTES) == 0;
}

// Eleven set sync bits, then a version and a layer that are not the reserved values. FF FB passes:
// its second byte has version bits 3 and layer bits 1.
bool frameheader(const std::uint8_t* frame, std::size_t size) {
    constexpr int LAYER_RESERVED = 0;
    return size >= FRAME_HEADER_BYTES && frame[0] == SYNC_HIGH &&
           (frame[1] & SYNC_LOW_MASK) == SYNC_LOW_MASK &&
           ((frame[1] >> 3) & 3) != VERSION_RESERVED && ((frame[1] >> 1) & 3) != LAYER_RESERVED;
}

bool xingwithframes(const std::uint8_t* frame, std::size_t size, std::size_t offset) {
    if (offset + TAG_BYTES + XING_FLAGS_BYTES > size) {
        return false;
    }
    // The flags are big-endian, so the bit for a frame count is in the last of their four bytes,
    // seven bytes after the tag's start.
    const std::uint8_t* at = frame + offset;
    const bool tagged = hastag(at, size - offset, "Xing") || hastag(at, size - offset, "Info");
    return tagged && (at[TAG_BYTES + XING_FLAGS_BYTES - 1] & XING_FRAMES_FLAG) != 0;
}

} // namespace

std::size_t id3v2bytes(const std::uint8_t* first10, std::size_t size) {
    if (size < ID3_HEADER_BYTES || std::memcmp(first10, "ID3", 3) != 0) {
        return 0;
    }
    std::size_t body = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Seven bits count in each size byte: 00 00 02 01 is 2 * 128 + 1 = 257. That leaves out
        // the header and footer, so the tag takes 267 bytes, or 277 with a footer.
        body = (body << SYNCSAFE_BITS) | (first10[ID3_SIZE_OFFSET + i] & 0x7F);
    }
    const bool footer = (first10[ID3_FLAGS_OFFSET] & ID3_FOOTER_FLAG) != 0;
    return ID3_HEADER_BYTES + body + (footer ? ID3_FOOTER_BYTES : 0);
}

bool looksmpeg(const std::uint8_t* first, std::size_t size) {
    return id3v2bytes(first, size) > 0 || frameheader(first, size);
}

bool announcesframes(const std::uint8_t* frame, std::size_t size) {
    if (!frameheader(frame, size)) {
        return false;
    }
    const int version = (frame[1] >> 3) & 3;
    const bool mono = ((frame[3] >> 6) & 3) == CHANNEL_MODE_MONO;
    // The Xing header follows the side information: at 4 + 32 = 36 for MPEG-1 stereo, at 4 + 9 =
    // 13 for MPEG-2 mono, or two bytes later behind a CRC. VBRI is looked for at 36 whatever the
    // version.
    const std::size_t sideinfo = version == VERSION_MPEG1
                                     ? (mono ? SIDE_INFO_MPEG1_MONO : SIDE_INFO_MPEG1_STEREO)
                                     : (mono ? SIDE_INFO_MPEG2_MONO : SIDE_INFO_MPEG2_STEREO);
    // Encoders disagree on whether a CRC moves the header: look at both places.
    const std::size_t xing = FRAME_HEADER_BYTES + sideinfo;
    return xingwithframes(frame, size, xing) || xingwithframes(frame, size, xing + CRC_BYTES) ||
           (size > VBRI_OFFSET && hastag(frame + VBRI_OFFSET, size - VBRI_OFFSET, "VBRI"));
}

} // namespace zav::mpegframe
