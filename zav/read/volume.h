// Where the readers find the files and folders they are named: the file system, or files held
// in memory under names of their own, which a fuzz target reads thousands of times a second
// without touching the disk. An extent keeps the volume its file lies on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zav {

class BinaryFile;

class Volume {
public:
    using Entry = std::pair<std::filesystem::path, std::filesystem::file_type>;

    virtual ~Volume() = default;

    // What name is, links followed: a regular file, a directory, not_found, or another kind.
    // Raises IoError where the system cannot tell.
    virtual std::filesystem::file_type type(const std::filesystem::path& name) const = 0;
    // What folder holds, each with its type, in the order of their names. Raises IoError.
    virtual std::vector<Entry> entries(const std::filesystem::path& folder) const = 0;
    // The file, open for reading. Raises IoError.
    virtual std::shared_ptr<BinaryFile> open(const std::filesystem::path& file) const = 0;
};

// The file system's volume.
const Volume& diskvolume();

// Files in memory, whose bytes the caller keeps while the volume is read; the folders are those
// their names lie in.
class MemoryVolume : public Volume {
public:
    void add(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    void clear() { files_.clear(); }

    std::filesystem::file_type type(const std::filesystem::path& name) const override;
    std::vector<Entry> entries(const std::filesystem::path& folder) const override;
    std::shared_ptr<BinaryFile> open(const std::filesystem::path& file) const override;

private:
    std::map<std::filesystem::path, std::span<const std::uint8_t>> files_;
};

} // namespace zav
