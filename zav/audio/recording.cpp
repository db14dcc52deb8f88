/*
 * Opens a path or bytes in memory as the same kind of stream; a failed open raises IoError, so
 * callers get no null.
 */
#include "zav/audio/recording.h"

#include "zav/system/memorystream.h"

#include <cerrno>
#include <cstring>

namespace zav::audioimport {

std::FILE* Recording::openstream() const {
    // Cleared first, so that the message below cannot give a reason left over from an earlier
    // call.
    errno = 0;
    std::FILE* stream = inmemory_ ? openmemory(bytes_) : openforreading(path_);
    if (stream == nullptr) {
        throw IoError(Say::CannotOpen, path_, std::strerror(errno));
    }
    return stream;
}

std::unique_ptr<BinaryFile> Recording::openfile() const {
    return std::make_unique<BinaryFile>(path_, openstream());
}

} // namespace zav::audioimport
