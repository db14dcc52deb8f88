#include "zav/system/binaryfile.h"

#include "zav/system/kernelcopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace zav {

bool fileexists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

BinaryFile::BinaryFile(const std::filesystem::path& file, Mode mode) : file_(file) {
    errno = 0;
    handle_ = mode == Mode::Read ? openforreading(file) : openforwriting(file);
    if (handle_ == nullptr) {
        fail(mode == Mode::Read ? Say::CannotOpen : Say::CannotCreate, errno);
    }
    // Reads and writes come in whole blocks: a stream buffer would only copy them once more.
    std::setvbuf(handle_, nullptr, _IONBF, 0);
}

BinaryFile::BinaryFile(std::filesystem::path file, std::FILE* stream)
    : file_(std::move(file)), handle_(stream) {
    // A stream over memory has no descriptor, and unbuffered it would be read a byte at a time.
    if (fileno(handle_) >= 0) {
        std::setvbuf(handle_, nullptr, _IONBF, 0);
    }
}

BinaryFile::~BinaryFile() {
    if (handle_ != nullptr) {
        std::fclose(handle_);
    }
}

void BinaryFile::seek(std::int64_t offset) {
    errno = 0;
    if (seekstream(handle_, offset, SEEK_SET) != 0) {
        fail(Say::CannotSeekIn, errno);
    }
}

std::uint64_t BinaryFile::size() const {
    errno = 0;
    const std::int64_t size = streamsize(handle_);
    if (size < 0) {
        fail(Say::CannotRead, errno);
    }
    return static_cast<std::uint64_t>(size);
}

std::size_t BinaryFile::read(void* buffer, std::size_t count) {
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, count, handle_);
    if (got < count && std::ferror(handle_)) {
        fail(Say::CannotRead, errno);
    }
    return got;
}

void BinaryFile::write(const void* buffer, std::size_t count) {
    if (count == 0) {
        return; // nothing to write, and an empty buffer may have no address to give fwrite
    }
    errno = 0;
    if (std::fwrite(buffer, 1, count, handle_) != count) {
        fail(Say::CannotWrite, errno);
    }
}

std::uint64_t BinaryFile::copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count) {
    // Every stream here is unbuffered, so the kernel's file position is the stream's.
    const std::int64_t kernel = kernelcopy(source.handle_, offset, handle_, count);
    std::uint64_t copied = kernel < 0 ? 0 : static_cast<std::uint64_t>(kernel);
    if (copied == count) {
        return copied;
    }
    // The ordinary way for the rest: through memory, each side's failure its own.
    constexpr std::size_t BLOCK = 256 * 1024;
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(std::min<std::uint64_t>(BLOCK, count - copied)));
    source.seek(static_cast<std::int64_t>(offset + copied));
    while (copied < count) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), count - copied));
        const std::size_t got = source.read(block.data(), piece);
        write(block.data(), got);
        copied += got;
        if (got < piece) {
            break;
        }
    }
    return copied;
}

void BinaryFile::close() {
    if (handle_ == nullptr) {
        return;
    }
    std::FILE* handle = handle_;
    handle_ = nullptr;
    errno = 0;
    if (std::fclose(handle) != 0) {
        fail(Say::CannotClose, errno);
    }
}

void BinaryFile::fail(Say action, int error) const {
    if (error == 0) {
        throw IoError(action, file_, Say::UnknownError);
    }
    throw IoError(action, file_, std::strerror(error));
}

} // namespace zav
