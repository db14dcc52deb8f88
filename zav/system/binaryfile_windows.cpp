/*
 * Implements the same stream calls with the Windows runtime's wide-path and 64-bit variants.
 */
#include "zav/system/binaryfile.h"

#include <sys/stat.h>

namespace zav {

std::FILE* openforreading(const std::filesystem::path& file) {
    // Without the b, the runtime would translate line ends and take a byte of 26 for the end of
    // the file.
    return _wfopen(file.c_str(), L"rb");
}

std::FILE* openforwriting(const std::filesystem::path& file) {
    return _wfopen(file.c_str(), L"wb");
}

int seekstream(std::FILE* stream, std::int64_t offset, int whence) {
    return _fseeki64(stream, offset, whence);
}

std::int64_t tellstream(std::FILE* stream) {
    return _ftelli64(stream);
}

std::int64_t streamsize(std::FILE* stream) {
    struct _stat64 status {};
    if (_fstat64(_fileno(stream), &status) != 0) {
        return -1;
    }
    return status.st_size;
}

} // namespace zav
