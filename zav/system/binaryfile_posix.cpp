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
    struct stat status {};
    if (::fstat(::fileno(stream), &status) != 0) {
        return -1;
    }
    return status.st_size;
}

} // namespace zav
