#include "zav/system/memorystream.h"

namespace zav {

std::FILE* openmemory(std::span<const std::uint8_t> bytes) {
    // fmemopen takes no empty buffer: an empty recording is a stream at its end at once.
    static std::uint8_t none = 0;
    void* start = bytes.empty() ? &none : const_cast<std::uint8_t*>(bytes.data());
    std::FILE* stream = ::fmemopen(start, bytes.empty() ? 1 : bytes.size(), "rb");
    if (stream != nullptr && bytes.empty()) {
        std::fseek(stream, 0, SEEK_END);
    }
    return stream;
}

} // namespace zav
