// A recording to read: a file, or bytes in memory that stand for one (so that a fuzz target can
// read thousands a second without touching the disk). Every reader of a recording opens it
// through here; its path names it in messages.
#pragma once

#include "zav/system/binaryfile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

namespace zav::audioimport {

class Recording {
public:
    // A file: a path is a recording wherever one is asked for.
    Recording(std::filesystem::path file) : path_(std::move(file)) {} // NOLINT(*-explicit-*)
    // Bytes in memory, which the caller keeps while the recording is read, named name in
    // messages.
    Recording(std::filesystem::path name, std::span<const std::uint8_t> bytes)
        : path_(std::move(name)), bytes_(bytes), inmemory_(true) {}

    const std::filesystem::path& path() const { return path_; }

    // A stream of the recording's bytes, positioned at the start. Raises IoError naming the file
    // and the system's reason.
    std::FILE* openstream() const;
    // The same, as a checked binary file.
    std::unique_ptr<BinaryFile> openfile() const;

private:
    std::filesystem::path path_;
    std::span<const std::uint8_t> bytes_;
    bool inmemory_ = false;
};

} // namespace zav::audioimport
