#include "zav/binaryfile.h"

#include "zav/interruptcleanup.h"
#include "zav/uniquefile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zav {

IoError::IoError(const std::string& action, const std::filesystem::path& file,
                 const std::string& reason)
    : std::runtime_error("Cannot " + action + " " + displaypath(file) + ": " + reason),
      reason_(reason) {}

bool fileexists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

std::string displaypath(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return {text.begin(), text.end()};
}

static std::FILE* openfile(const std::filesystem::path& file, BinaryFile::Mode mode) {
#ifdef _WIN32
    return _wfopen(file.c_str(), mode == BinaryFile::Mode::Read ? L"rb" : L"wb");
#else
    return std::fopen(file.c_str(), mode == BinaryFile::Mode::Read ? "rb" : "wb");
#endif
}

BinaryFile::BinaryFile(const std::filesystem::path& file, Mode mode) : file_(file) {
    errno = 0;
    handle_ = openfile(file, mode);
    if (handle_ == nullptr) {
        fail(mode == Mode::Read ? "open" : "create", errno);
    }
    // Reads and writes come in whole blocks: a stream buffer would only copy them once more.
    std::setvbuf(handle_, nullptr, _IONBF, 0);
}

BinaryFile::BinaryFile(std::filesystem::path file, std::FILE* stream)
    : file_(std::move(file)), handle_(stream) {
    std::setvbuf(handle_, nullptr, _IONBF, 0);
}

BinaryFile::~BinaryFile() {
    if (handle_ != nullptr) {
        std::fclose(handle_);
    }
}

std::FILE* openforreading(const std::filesystem::path& file) {
    return openfile(file, BinaryFile::Mode::Read);
}

int seekstream(std::FILE* stream, std::int64_t offset, int whence) {
#ifdef _WIN32
    return _fseeki64(stream, offset, whence);
#else
    return fseeko(stream, static_cast<off_t>(offset), whence);
#endif
}

std::int64_t tellstream(std::FILE* stream) {
#ifdef _WIN32
    return _ftelli64(stream);
#else
    return ftello(stream);
#endif
}

void BinaryFile::seek(std::int64_t offset) {
    errno = 0;
    if (seekstream(handle_, offset, SEEK_SET) != 0) {
        fail("seek in", errno);
    }
}

std::size_t BinaryFile::read(void* buffer, std::size_t count) {
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, count, handle_);
    if (got < count && std::ferror(handle_)) {
        fail("read", errno);
    }
    return got;
}

void BinaryFile::write(const void* buffer, std::size_t count) {
    errno = 0;
    if (std::fwrite(buffer, 1, count, handle_) != count) {
        fail("write", errno);
    }
}

void BinaryFile::close() {
    if (handle_ == nullptr) {
        return;
    }
    std::FILE* handle = handle_;
    handle_ = nullptr;
    errno = 0;
    if (std::fclose(handle) != 0) {
        fail("close", errno);
    }
}

void writewholefile(const std::filesystem::path& file, std::initializer_list<Piece> pieces) {
    const NewFile part = createpartfile(file);
    const RemovedOnInterrupt removedoninterrupt(part.path);
    const auto removepart = [&part] {
        std::error_code ignored;
        std::filesystem::remove(part.path, ignored);
    };
    try {
        BinaryFile out(part.path, part.stream);
        for (const Piece& piece : pieces) {
            out.write(piece.data, piece.size);
        }
        out.close();
    } catch (const IoError& error) {
        removepart();
        // The reason belongs to the file being written, not to its temporary name.
        throw IoError("write", file, error.reason());
    }
    std::error_code error;
    std::filesystem::rename(part.path, file, error);
    if (error) {
        removepart();
        throw IoError("write", file,
                      std::filesystem::is_directory(file) ? "a folder of that name is in the way"
                                                          : error.message());
    }
}

void BinaryFile::fail(const std::string& action, int error) const {
    throw IoError(action, file_, error != 0 ? std::strerror(error) : "unknown error");
}

} // namespace zav
