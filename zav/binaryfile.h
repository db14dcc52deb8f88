// Checked binary file access: every failing step raises IoError naming the file and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace zav {

class RemovedOnInterrupt;

class IoError : public std::runtime_error {
public:
    // action is a verb phrase such as "open" or "write"; reason is the system's text.
    IoError(const std::string& action, const std::filesystem::path& file,
            const std::string& reason);
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::string reason_;
};

// Whether a file (or folder) of that name is there; a path that cannot be looked at counts as
// not there.
bool fileexists(const std::filesystem::path& file);

// Renders a path for messages, in UTF-8 where the platform allows, with the platform's own
// separators.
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
    // The file's size in bytes. Raises IoError.
    std::uint64_t size() const;
    // Reads up to count bytes; a short read at the end of the file is no error.
    std::size_t read(void* buffer, std::size_t count);
    void write(const void* buffer, std::size_t count);
    // Appends count bytes of source from offset at this file's position, inside the kernel where
    // the system can; returns the bytes copied, fewer only where source ends. Raises IoError
    // naming the file that failed.
    std::uint64_t copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count);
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

// A file written whole or not at all: under a name of its own beside its final name first, put in
// place by commit(). Until then, and when the program is interrupted, only the temporary file is
// removed, so a failure never leaves a truncated file under the final name.
class WholeFile {
public:
    // Creates the temporary file. Raises IoError naming file.
    explicit WholeFile(const std::filesystem::path& file);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    // Where to write, directly or through writing().
    BinaryFile& out() { return *out_; }
    // Runs a step that writes into out(): a failure of out() is raised naming the final file,
    // any other failure (a source's) as it is.
    void writing(const std::function<void()>& step);
    // Writes and raises IoError naming the final file.
    void write(const void* buffer, std::size_t count);
    // BinaryFile::copyfrom into this file; a failure of this file names the final one.
    std::uint64_t copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count);
    // Closes the file and gives it its final name, replacing an earlier file of that name only
    // when replace is set. Raises IoError naming the final file.
    void commit(bool replace);

private:
    std::filesystem::path file_;
    std::filesystem::path part_;
    std::unique_ptr<RemovedOnInterrupt> removedoninterrupt_;
    std::unique_ptr<BinaryFile> out_;
    bool committed_ = false;
};

// Writes a file whole or not at all: the pieces, in order, to a new file of a name of its own in
// the same folder first, renamed into place once complete. So a failure (a full disk, a file-size
// limit) never leaves a truncated file under the final name, and an earlier complete file stays
// as it was. Raises IoError naming the final file.
void writewholefile(const std::filesystem::path& file, std::initializer_list<Piece> pieces);

} // namespace zav
