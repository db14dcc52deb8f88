// Little-endian numbers inside byte layouts: the one packing that every format here uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zav {

// The number that count bytes form, lowest byte first (count at most 4).
constexpr std::uint32_t read_little_endian(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// A field of N bytes holding the low 8 * N bits of a number, lowest byte first. It has no
// alignment of its own, so structs of such fields mirror a file byte for byte.
template <std::size_t N> class LittleEndian {
    static_assert(N >= 1 && N <= 4);

public:
    constexpr LittleEndian() = default;
    constexpr explicit LittleEndian(std::uint32_t value) { set(value); }

    constexpr void set(std::uint32_t value) {
        for (std::size_t i = 0; i < N; ++i) {
            bytes_[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    constexpr std::uint32_t value() const { return read_little_endian(bytes_.data(), N); }

private:
    std::array<std::uint8_t, N> bytes_{};
};

using Le16 = LittleEndian<2>;
using Le32 = LittleEndian<4>;
static_assert(sizeof(Le16) == 2 && alignof(Le16) == 1);
static_assert(sizeof(Le32) == 4 && alignof(Le32) == 1);

} // namespace zav
