/*
 * Implements the stream calls with stdio and POSIX, handing a failure back as a return value with
 * errno left for the caller.
 */
#include "zav/system/binaryfile.h"

#include <sys/stat.h>

namespace zav {

std::FILE* openforreading(const std::filesystem::path& file) {
    return std::fopen(file.c_str(), "rb");
}

std::FILE* openforwriting(const std::filesystem::path& file) {
    return std::fopen(file.c_str(), "wb");
}

int seekstream(std::FILE* stream, std::int64_t offset, int whence) {
    return fseeko(stream, static_cast<off_t>(offset), whence);
}

std::int64_t tellstream(std::FILE* stream) {
    return ftello(stream);
}

std::int64_t streamsize(std::FILE* stream) {
    const int descriptor = ::fileno(stream);
    if (descriptor < 0) { // a stream over memory: its end is its size
        // The position is noted first and put back afterwards, so asking for the size does not
        // disturb the next read.
        const off_t at = ftello(stream);
        const off_t size = fseeko(stream, 0, SEEK_END) == 0 ? ftello(stream) : -1;
        fseeko(stream, at, SEEK_SET);
        return size;
    }
    // Bytes still waiting in a stream's buffer are not counted here.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return -1;
    }
    return status.st_size;
}

} // namespace zav
