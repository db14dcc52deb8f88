#include "zav/system/memorystream.h"

namespace zav {

// Windows has no stream over memory: a temporary file holds the bytes (only tests read so).
std::FILE* openmemory(std::span<const std::uint8_t> bytes) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) {
        return nullptr;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fseek(stream, 0, SEEK_SET) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

} // namespace zav
