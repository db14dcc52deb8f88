/*
 * Reads and writes unbuffered C streams and turns each failed step into an IoError through fail(),
 * which takes the errno of the call that failed. WholeFile puts such a stream on a temporary file
 * beside the final name, and only commit() renames it into place; without that its destructor
 * deletes it. writewholefile() runs that whole sequence for a list of pieces. Bulk copies go
 * through the kernel first and through memory for whatever is left, which works only because no
 * stream holds bytes of its own.
 */
#include "zav/binaryfile.h"

#include "zav/interruptcleanup.h"
#include "zav/kernelcopy.h"
#include "zav/uniquefile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace zav {

// The reason is also kept apart from the text, so that WholeFile::writing can raise it again under
// another file name.
IoError::IoError(const std::string& action, const std::filesystem::path& file,
                 const std::string& reason)
    : std::runtime_error("Cannot " + action + " " + displaypath(file) + ": " + reason), file_(file),
      reason_(reason) {}

bool fileexists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

std::string displaypath(const std::filesystem::path& file) {
    // On Windows a person reads paths with backslashes throughout, also where a folder came
    // from Qt or an argument with forward slashes.
    const std::u8string text = std::filesystem::path(file).make_preferred().u8string();
    // u8string() gives char8_t, which std::string does not take directly, so the bytes are copied
    // over unchanged.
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
    // Cleared first because the C standard does not oblige fopen to set errno: a value left by an
    // earlier call would be reported as the reason.
    errno = 0;
    handle_ = openfile(file, mode);
    if (handle_ == nullptr) {
        fail(mode == Mode::Read ? "open" : "create", errno);
    }
    // Reads and writes come in whole blocks: a stream buffer would only copy them once more.
    std::setvbuf(handle_, nullptr, _IONBF, 0);
}

// The stream must come here before any read or write on it, since setvbuf is valid only then. From
// here on this object closes it.
BinaryFile::BinaryFile(std::filesystem::path file, std::FILE* stream)
    : file_(std::move(file)), handle_(stream) {
    std::setvbuf(handle_, nullptr, _IONBF, 0);
}

BinaryFile::~BinaryFile() {
    if (handle_ != nullptr) {
        // A failure to close is lost here; a writer who needs to know calls close() first.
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

std::uint64_t BinaryFile::size() const {
#ifdef _WIN32
    struct _stat64 status {};
    if (_fstat64(_fileno(handle_), &status) != 0) {
        fail("read", errno);
    }
#else
    struct stat status {};
    if (::fstat(::fileno(handle_), &status) != 0) {
        fail("read", errno);
    }
#endif
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t BinaryFile::read(void* buffer, std::size_t count) {
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, count, handle_);
    // fread comes back short both at the end of the file and on an error; only ferror tells them
    // apart.
    if (got < count && std::ferror(handle_)) {
        fail("read", errno);
    }
    return got;
}

void BinaryFile::write(const void* buffer, std::size_t count) {
    if (count == 0) {
        return; // nothing to write, and an empty buffer may have no address to give fwrite
    }
    errno = 0;
    if (std::fwrite(buffer, 1, count, handle_) != count) {
        fail("write", errno);
    }
}

std::uint64_t BinaryFile::copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count) {
    // Every stream here is unbuffered, so the kernel's file position is the stream's.
    const std::int64_t kernel = kernelcopy(source.handle_, offset, handle_, count);
    // A negative result counts as nothing copied, a partial one is carried on from. With count
    // 1000000 and 600000 done by the kernel, the loop below moves 262144 and then 137856 bytes.
    std::uint64_t copied = kernel < 0 ? 0 : static_cast<std::uint64_t>(kernel);
    if (copied == count) {
        return copied;
    }
    // The ordinary way for the rest: through memory, each side's failure its own.
    constexpr std::size_t BLOCK = 256 * 1024;
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(std::min<std::uint64_t>(BLOCK, count - copied)));
    // This moves the source's own position, so a caller that reads on from source afterwards has
    // to seek first.
    source.seek(static_cast<std::int64_t>(offset + copied));
    while (copied < count) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), count - copied));
        const std::size_t got = source.read(block.data(), piece);
        write(block.data(), got);
        copied += got;
        // A failed read has already raised, so a short piece means the source has ended, and the
        // caller sees it in the smaller count.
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
    // Forgotten before fclose, which gives up the stream even when it fails: the destructor must
    // not close it a second time.
    handle_ = nullptr;
    errno = 0;
    if (std::fclose(handle) != 0) {
        fail("close", errno);
    }
}

WholeFile::WholeFile(const std::filesystem::path& file) : file_(file) {
    // Made and registered with interrupts held: an interrupt between the two would leave it.
    const InterruptsHeld held;
    const NewFile part = createpartfile(file);
    part_ = part.path;
    removedoninterrupt_ = std::make_unique<RemovedOnInterrupt>(part_);
    // The stream carries the temporary name, by which writing() recognises this file's own
    // failures.
    out_ = std::make_unique<BinaryFile>(part_, part.stream);
}

WholeFile::~WholeFile() {
    if (!committed_) {
        // Closed before the removal, as Windows does not delete a file that is open in this way.
        out_.reset();
        std::error_code ignored;
        std::filesystem::remove(part_, ignored);
    }
}

void WholeFile::writing(const std::function<void()>& step) {
    try {
        step();
    } catch (const IoError& error) {
        // An error that names another file, such as the source of a copy, passes through
        // untouched.
        if (error.file() != part_) {
            throw;
        }
        // The reason belongs to the file being written, not to its temporary name.
        throw IoError("write", file_, error.reason());
    }
}

void WholeFile::write(const void* buffer, std::size_t count) {
    writing([&] { out_->write(buffer, count); });
}

std::uint64_t WholeFile::copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count) {
    std::uint64_t copied = 0;
    writing([&] { copied = out_->copyfrom(source, offset, count); });
    return copied;
}

void WholeFile::commit(bool replace) {
    // Closing comes before the rename, so that an error the system reports only at the close still
    // keeps the file from its final name.
    writing([&] { out_->close(); });
    std::error_code error;
    if (replace) {
        std::filesystem::rename(part_, file_, error);
    } else if (!renamenoreplace(part_, file_)) {
        // errno is taken at once, before another call can change it.
        error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        throw IoError("write", file_,
                      std::filesystem::is_directory(file_) ? "a folder of that name is in the way"
                      : error == std::errc::file_exists    ? "a file of that name is already there"
                                                           : error.message());
    }
    // Set only after the rename: on any earlier failure the destructor still removes the temporary
    // file.
    committed_ = true;
}

void writewholefile(const std::filesystem::path& file, std::initializer_list<Piece> pieces) {
    // Small files (a Hobeta file, a header and a body) go out in one write: gathered here first.
    constexpr std::size_t GATHERED_BYTES = 128 * 1024;
    std::size_t total = 0;
    for (const Piece& piece : pieces) {
        total += piece.size;
    }
    WholeFile whole(file);
    // A single piece is already one write and is not copied. A 44-byte header with a 100000-byte
    // body is gathered, as 100044 is within 131072; with 200000 bytes they go out separately.
    if (pieces.size() > 1 && total <= GATHERED_BYTES) {
        // Keeps its capacity between calls, so repeated small files need no new allocation, and
        // each thread has its own.
        static thread_local std::vector<std::uint8_t> gathered;
        gathered.clear();
        for (const Piece& piece : pieces) {
            const auto* bytes = static_cast<const std::uint8_t*>(piece.data);
            gathered.insert(gathered.end(), bytes, bytes + piece.size);
        }
        whole.write(gathered.data(), gathered.size());
    } else {
        for (const Piece& piece : pieces) {
            whole.write(piece.data, piece.size);
        }
    }
    whole.commit(true);
}

void BinaryFile::fail(const std::string& action, int error) const {
    // Zero means the call left no reason, and strerror would describe it as a success.
    throw IoError(action, file_, error != 0 ? std::strerror(error) : "unknown error");
}

} // namespace zav
