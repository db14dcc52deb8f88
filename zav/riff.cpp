/*
 * Lays out the bytes of an 8-bit mono wave around its samples: the header in front and an optional
 * title chunk behind. Both parts only build bytes for the caller to write.
 */
#include "zav/riff.h"

#include <string_view>

namespace zav::riff {

namespace {
constexpr std::uint32_t FORMAT_CHUNK_BYTES = 16;
constexpr std::uint16_t PCM = 1;
constexpr std::uint16_t MONO = 1;
constexpr std::uint16_t BYTES_PER_SAMPLE = 1;
constexpr std::uint16_t BITS_PER_SAMPLE = 8;
// The RIFF size counts everything behind its own field.
constexpr std::uint32_t RIFF_SIZE_OVERHEAD = sizeof(WaveHeader) - 8;
} // namespace

// An odd sample count is followed by a pad byte that the RIFF size counts and the data size does
// not: 5 samples add 6 to the first and give 5 in the second. A chunk behind the samples is not
// counted here.
WaveHeader eightbitmono(std::uint32_t rate, std::uint32_t samples) {
    return {{'R', 'I', 'F', 'F'},
            Le32(RIFF_SIZE_OVERHEAD + samples + (samples & 1u)),
            {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '},
            Le32(FORMAT_CHUNK_BYTES),
            Le16(PCM),
            Le16(MONO),
            Le32(rate),
            Le32(rate * BYTES_PER_SAMPLE),
            Le16(BYTES_PER_SAMPLE),
            Le16(BITS_PER_SAMPLE),
            {'d', 'a', 't', 'a'},
            Le32(samples)};
}

std::vector<std::uint8_t> infochunk(const std::string& title) {
    if (title.empty()) {
        return {};
    }
    const auto put = [](std::vector<std::uint8_t>& bytes, std::string_view id, std::size_t size) {
        bytes.insert(bytes.end(), id.begin(), id.end());
        const Le32 field(static_cast<std::uint32_t>(size));
        const auto* sizebytes = reinterpret_cast<const std::uint8_t*>(&field);
        bytes.insert(bytes.end(), sizebytes, sizebytes + sizeof field);
    };
    const std::size_t text = title.size() + 1; // with its ending zero
    const std::size_t padded = text + (text & 1u);
    constexpr std::size_t ID_BYTES = 4;
    constexpr std::size_t CHUNK_HEADER_BYTES = 8;
    std::vector<std::uint8_t> chunk;
    // For "SONG", text is 5 and padded 6, so LIST says 4 + 8 + 6 = 18 while INAM says 5, its pad
    // byte left out.
    put(chunk, "LIST", ID_BYTES + CHUNK_HEADER_BYTES + padded);
    chunk.insert(chunk.end(), {'I', 'N', 'F', 'O'});
    put(chunk, "INAM", text);
    chunk.insert(chunk.end(), title.begin(), title.end());
    // Adds the ending zero and the pad byte if there is one: 2 zeros for "SONG", 1 for "SON".
    chunk.resize(chunk.size() + padded - title.size(), 0);
    return chunk;
}

} // namespace zav::riff
