/*
 * Builds the header of an 8-bit mono wave, recognises the opening bytes of wave files and packs a
 * title into a chunk. Both tests compare against a header made by eightbitmono, so the texts
 * written and the texts expected come from one place.
 */
#include "zav/format/riff.h"

#include <cstring>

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

WaveHeader eightbitmono(std::uint32_t rate, std::uint32_t samples) {
    // The RIFF size counts the padding byte behind an odd number of samples, the data size does
    // not: 5 samples give 36 + 5 + 1 = 42 and 5. The header does not supply that byte.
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

bool opens_as_eight_bit_mono(const std::uint8_t* header, std::size_t size) {
    // A whole header of 44 bytes is asked for, so the copy below stays inside the input.
    if (size < sizeof(WaveHeader)) {
        return false;
    }
    WaveHeader opening;
    std::memcpy(&opening, header, sizeof opening);
    const WaveHeader model = eightbitmono(0, 0);
    return opening.riff == model.riff && opening.wavefmt == model.wavefmt &&
           opening.formatsize.value() >= FORMAT_CHUNK_BYTES && opening.formattag.value() == PCM &&
           opening.channels.value() == MONO && opening.bitspersample.value() == BITS_PER_SAMPLE;
}

bool opens_as_riff_wave(const std::uint8_t* header, std::size_t size) {
    const WaveHeader model = eightbitmono(0, 0);
    // The size is tested first, so that fewer than 12 bytes are never compared. Only the "WAVE"
    // part of wavefmt is checked, so the format chunk need not come first.
    return size >= WAVE_OFFSET + model.riff.size() &&
           std::memcmp(header, model.riff.data(), model.riff.size()) == 0 &&
           std::memcmp(header + WAVE_OFFSET, model.wavefmt.data(), model.riff.size()) == 0;
}

std::vector<std::uint8_t> infochunk(const std::string& title) {
    if (title.empty()) {
        return {};
    }
    const auto sizefield = [](std::size_t size) {
        const Le32 field(static_cast<std::uint32_t>(size));
        return std::string(reinterpret_cast<const char*>(&field), sizeof field);
    };
    const std::size_t text = title.size() + 1; // with its ending zero
    // Chunks take an even number of bytes, but the size field tells the unpadded length: "Demo"
    // has text 5 and padded 6, so two zeros follow it.
    const std::size_t padded = text + (text & 1u);
    const std::string entry =
        "INAM" + sizefield(text) + title + std::string(padded - title.size(), '\0');
    const std::string listtype = "INFO";
    // For "Demo" the entry is 4 + 4 + 6 = 14 bytes and the LIST size 4 + 14 = 18. The entry is
    // even, so the list needs no padding of its own.
    const std::string chunk = "LIST" + sizefield(listtype.size() + entry.size()) + listtype + entry;
    return {chunk.begin(), chunk.end()};
}

} // namespace zav::riff
