// Checked binary file access: every failing step raises IoError naming the file and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace zav {

class IoError : public std::runtime_error {
public:
    // action is a verb phrase such as "open" or "write"; reason is the system's text.
    IoError(const std::string& action, const std::filesystem::path& file,
            const std::string& reason);
};

// Whether a file (or folder) of that name is there; a path that cannot be looked at counts as
// not there.
bool fileexists(const std::filesystem::path& file);

// Renders a path for messages, in UTF-8 where the platform allows.
std::string displaypath(const std::filesystem::path& file);

class BinaryFile {
public:
    enum class Mode { Read, Create };

    // Opens the file; raises IoError("open" or "create") on failure.
    BinaryFile(const std::filesystem::path& file, Mode mode);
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

// Writes a file whole or not at all: to a temporary name in the same folder first, renamed into
// place once complete, so that a failure (a full disk, a file-size limit) never leaves a truncated
// file under the final name. Raises IoError.
void writewholefile(const std::filesystem::path& file, const void* data, std::size_t count);

} // namespace zav
