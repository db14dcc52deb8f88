// Files for tests: temporary folders, whole-file reads and writes, and 8-bit mono waves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

Bytes readbytes(const std::filesystem::path& file);
void writebytes(const std::filesystem::path& file, const Bytes& bytes);

// The names of what a folder holds, in byte order.
std::vector<std::string> sortednames(const std::filesystem::path& folder);

// Bytes that differ from block to block, so that a misplaced block shows.
Bytes randombytes(std::size_t count, std::uint32_t seed);

// One RIFF chunk: id, size field, body, pad byte when the size is odd.
Bytes riffchunk(const std::string& id, const Bytes& body);

// A RIFF WAVE of 8-bit mono samples; extra chunks go between "fmt " and "data".
Bytes makewave(const Bytes& samples, std::uint32_t rate, const Bytes& extrachunks = {});

// Runs a shell command; returns its exit status.
int run(const std::string& command);

// The file name of a built program on this platform ("zavsplit.exe" on Windows).
std::string programfile(const std::string& name);

// A path written with "/" as this platform writes it, for comparing with what programs print.
std::string native(const std::string& path);

// Quotes a path for the shell.
std::string quoted(const std::filesystem::path& path);

// A prefix for a shell command that runs it without root's rights (empty when not root).
std::string asunprivileged();

// Whether sox is installed here.
bool havesox();

// Writes an 8-bit mono wave of noise with exactly that many samples.
void noisewave(const std::filesystem::path& file, std::size_t samples, std::uint32_t rate);

} // namespace testing_support
