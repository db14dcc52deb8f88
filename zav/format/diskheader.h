// The ZAV disk header: the 128 bytes in front of a disk's samples, in the transfer file and in
// each half's ZAV_DISK.$1.
#pragma once

#include "zav/format/geometry.h"
#include "zav/system/message.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

constexpr int SIGNATURE_BYTES = 15;
constexpr int TRACK_NAME_BYTES = 32;
constexpr int TIME_BYTES = 11;
constexpr int HEADER_RESERVED_BYTES = 46;

constexpr std::string_view SIGNATURE = "ZAV format v1.0";
static_assert(SIGNATURE.size() == SIGNATURE_BYTES);

struct ZavHeader {
    std::array<char, SIGNATURE_BYTES> signature; // "ZAV format v1.0"
    std::uint8_t diskindex;                      // disk number - 1, low 8 bits
    std::array<char, TRACK_NAME_BYTES> name;     // Latin-1, padded with spaces
    std::array<char, TIME_BYTES> time;           // Latin-1, padded with spaces
    std::uint8_t ratelow;                        // rate mod 256
    std::uint8_t ratehigh;                       // rate div 256
    TrackPlan trackplan;
    std::array<std::uint8_t, HEADER_RESERVED_BYTES> reserved; // zero
};
static_assert(sizeof(ZavHeader) == HEADER_BYTES, "a ZAV disk header is 128 bytes");

// The texts a person gives a disk, in UTF-8: the track name, the time text and the rate text.
struct HeaderTexts {
    std::string name;
    std::string time;
    std::string rate;
};

// "Track name on the disk: Kino - Gruppa krovi", "Time on the disk: ...": a line for each text
// the header carries otherwise than it was typed (letters transliterated, a '?', a cut).
std::vector<Message> carriedlines(const HeaderTexts& texts);

// The header of disk (from 1). Texts are cut to their fields; the rate text is read as the Rate
// field reads it (a sign and decimal digits, or "$" or "0x" and hexadecimal ones).
ZavHeader makezavheader(const HeaderTexts& texts, int disk, const TrackPlan& trackplan);

// The disk number (from 1 to 256) that a header names.
int disknumber(const ZavHeader& header);

// Whether the header starts with the ZAV signature.
bool haszavsignature(const ZavHeader& header);

// The rate a header holds, in Hz.
std::uint32_t headerrate(const ZavHeader& header);

} // namespace zav
