// Checked binary file access: every failing step raises IoError naming the file and the reason.
#pragma once

#include "zav/system/ioerror.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zav {

// Whether a file (or folder) of that name is there; a path that cannot be looked at counts as
// not there.
bool fileexists(const std::filesystem::path& file);

// The platform's own calls for a stream (binaryfile_posix.cpp, binaryfile_windows.cpp).
// Opens a file for reading, or creates it (emptied) for writing, in binary mode by a path of any
// letters; nullptr (and errno) when it cannot.
std::FILE* openforreading(const std::filesystem::path& file);
std::FILE* openforwriting(const std::filesystem::path& file);
// fseek and ftell with 64-bit offsets; the size of the open file, negative (and errno) when it
// cannot be told.
int seekstream(std::FILE* stream, std::int64_t offset, int whence);
std::int64_t tellstream(std::FILE* stream);
std::int64_t streamsize(std::FILE* stream);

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
    [[noreturn]] void fail(Say action, int error) const;

    std::filesystem::path file_;
    std::FILE* handle_ = nullptr;
};

} // namespace zav
