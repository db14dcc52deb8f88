/*
 * Fills a disk header from a person's texts and reads its fields back. makezavheader and the
 * readers at the end are two halves of one layout: the disk index is stored one less than the
 * number, and the rate as two bytes, low one first, so a change to either side needs the other.
 */
#include "zav/format/diskheader.h"

#include "zav/format/headertext.h"
#include "zav/format/transliteration.h"

#include <algorithm>

namespace zav {

namespace {

constexpr std::int32_t BYTE_BASE = 256;

// Copies text over a field of spaces, at most the field's length.
template <std::size_t N> void putfield(std::array<char, N>& field, const std::string& text) {
    // Spaces first, so a text shorter than the field leaves no zero bytes behind it.
    field.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

} // namespace

ZavHeader makezavheader(const HeaderTexts& texts, int disk, const TrackPlan& trackplan) {
    // The braces zero every field, which is what fills the reserved bytes.
    ZavHeader header{};
    std::copy(SIGNATURE.begin(), SIGNATURE.end(), header.signature.begin());
    // Disk 1 is stored as 0 and disk 256 as 255; 257 would wrap to 0.
    header.diskindex = static_cast<std::uint8_t>(disk - 1);
    putfield(header.name, headerbytes(texts.name, TRACK_NAME_BYTES));
    putfield(header.time, headerbytes(texts.time, TIME_BYTES));
    // Division and remainder truncate toward zero: the text -1 gives 0xFF, 0x00.
    const std::int32_t rate = ratetexttoint(texts.rate);
    // 44100 is 172 * 256 + 68, so low is 68 and high 172; headerrate joins them again.
    header.ratelow = static_cast<std::uint8_t>(rate % BYTE_BASE);
    header.ratehigh = static_cast<std::uint8_t>(rate / BYTE_BASE);
    header.trackplan = trackplan;
    return header;
}

std::vector<Message> carriedlines(const HeaderTexts& texts) {
    std::vector<Message> lines;
    if (const auto name = carriedtext(texts.name, TRACK_NAME_BYTES)) {
        lines.push_back({Say::TrackNameOnDisk, {Text{*name}}});
    }
    if (const auto time = carriedtext(texts.time, TIME_BYTES)) {
        lines.push_back({Say::TimeOnDisk, {Text{*time}}});
    }
    return lines;
}

int disknumber(const ZavHeader& header) {
    return header.diskindex + 1;
}

bool haszavsignature(const ZavHeader& header) {
    return std::equal(SIGNATURE.begin(), SIGNATURE.end(), header.signature.begin());
}

std::uint32_t headerrate(const ZavHeader& header) {
    constexpr int BYTE_BITS = 8;
    return std::uint32_t{header.ratelow} | (std::uint32_t{header.ratehigh} << BYTE_BITS);
}

} // namespace zav
