// Finding the halves of ZAV disks in each kind of source: a folder of Hobeta files, a TR-DOS
// image, an SCL image and a transfer file. A file is opened once and looked at through that one
// handle. Each raises SourceError naming the file and what is wrong with it, or IoError when it
// cannot be read.
#pragma once

#include "zav/read/diskhalf.h"
#include "zav/read/volume.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace zav {

// A file being looked at: open, with its first bytes and its size read through that handle.
struct SourceFile {
    std::filesystem::path path;
    const Volume* volume;
    std::shared_ptr<BinaryFile> in;
    std::vector<std::uint8_t> start; // up to SOURCE_START_BYTES: every kind's catalogue or header
    std::uint64_t size = 0;

    // A run of the file's bytes, read later through this same handle while the open files kept
    // stay within what the system allows.
    Extent extent(std::uint64_t offset, std::uint64_t bytes) const;

private:
    mutable std::shared_ptr<BinaryFile> kept_;
    mutable bool askedtokeep_ = false;
};

constexpr std::size_t SOURCE_START_BYTES = 4096;

// Opens file on volume and reads its start. Raises IoError naming the file and the system's
// reason.
SourceFile opensource(const std::filesystem::path& file, const Volume& volume);

// Whether the file starts with the Hobeta header of one of a half's files.
bool iszavhobeta(const SourceFile& file);

// The half that the Hobeta files in folder make, found by their headers whatever their names;
// nothing when none of them is a ZAV_DISK file. A file that cannot be opened or read is an
// IoError, never a file passed over.
std::optional<Half> read_hobeta_folder(const std::filesystem::path& folder, const Warn& warn,
                                       const Volume& volume);
// The same, of a folder whose entries are already listed.
std::optional<Half> read_hobeta_folder(const std::filesystem::path& folder,
                                       const std::vector<Volume::Entry>& entries, const Warn& warn,
                                       const Volume& volume);

// Whether the file looks like a TR-DOS image: its name ends in ".trd" or its disk information
// sector carries the TR-DOS mark.
bool istrdimage(const SourceFile& file);

// The half in a TR-DOS image (655,360 bytes, or shorter), its files found in the catalogue;
// nothing when the image holds no ZAV file.
std::optional<Half> readtrdimage(const SourceFile& image);

// Whether the file starts with the SCL signature.
bool issclimage(const SourceFile& file);

// The half in an SCL image, nothing when it holds no ZAV file; a checksum that does not hold is
// a warning.
std::optional<Half> readsclimage(const SourceFile& image, const Warn& warn);

// Whether the file is a transfer file: exactly 819,328 bytes, starting with a ZAV disk header.
bool istransferfile(const SourceFile& file);

// Both halves of the disk in a transfer file.
std::array<Half, 2> read_transfer_file(const SourceFile& file);

} // namespace zav
