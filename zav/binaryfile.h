// Checked binary file access: every failing step raises IoError naming the file and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace zav {

class IoError : public std::runtime_error {
public:
    // action is a verb phrase such as "open" or "write"; reason is the system's text.
    IoError(const std::string& action, const std::filesystem::path& file,
            const std::string& reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// Whether a file (or folder) of that name is there; a path that cannot be looked at counts as
// not there.
bool fileexists(const std::filesystem::path& file);

// Renders a path for messages, in UTF-8 where the platform allows.
std::string displaypath(const std::filesystem::path& file);

// Opens a file for reading in binary mode, by a path of any letters; nullptr (and errno) when it
// cannot be opened.
std::FILE* openforreading(const std::filesystem::path& file);

// fseek and ftell with 64-bit offsets on every platform.
int seekstream(std::FILE* stream, std::int64_t offset, int whence);
std::int64_t tellstream(std::FILE* stream);

class BinaryFile {
public:
    enum class Mode { Read, Create };

    // Opens the file; raises IoError("open" or "create") on failure.
    BinaryFile(const std::filesystem::path& file, Mode mode);
    // Takes over a stream already open on file.
    BinaryFile(std::filesystem::path file, std::FILE* stream);
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    void seek(std::int64_t offset);
    // Reads up to count bytes; a short read at the end of the file is no error.
    std::size_t read(void* buffer, std::size_t count);
    void write(const void* buffer, std::size_t count);
    // Flushes and closes; a failure here (a full disk, say) raises IoError.
    void close();

    const std::filesystem::path& path() const { return file_; }

private:
    [[noreturn]] void fail(const std::string& action, int error) const;

    std::filesystem::path file_;
    std::FILE* handle_ = nullptr;
};

// A run of bytes to write.
struct Piece {
    const void* data;
    std::size_t size;
};

// Writes a file whole or not at all: the pieces, in order, to a new file of a name of its own in
// the same folder first, renamed into place once complete. So a failure (a full disk, a file-size
// limit) never leaves a truncated file under the final name, and an earlier complete file stays
// as it was. Raises IoError naming the final file.
void writewholefile(const std::filesystem::path& file, std::initializer_list<Piece> pieces);

} // namespace zav
