// Finding the halves of ZAV disks in each kind of source: a folder of Hobeta files, a TR-DOS
// image, an SCL image and a transfer file. Each raises SourceError naming the file and what is
// wrong with it, or IoError when it cannot be read.
#pragma once

#include "zav/diskhalf.h"

#include <array>
#include <filesystem>
#include <optional>

namespace zav {

// Whether file starts with the Hobeta header of one of a half's files.
bool iszavhobeta(const std::filesystem::path& file);

// The half that the Hobeta files in folder make, found by their headers whatever their names;
// nothing when none of them is a ZAV_DISK file.
std::optional<Half> readhobetafolder(const std::filesystem::path& folder, const Warn& warn);

// Whether file looks like a TR-DOS image: its name ends in ".trd" or its disk information sector
// carries the TR-DOS mark.
bool istrdimage(const std::filesystem::path& file);

// The half in a TR-DOS image (655,360 bytes, or shorter), its files found in the catalogue.
Half readtrdimage(const std::filesystem::path& image);

// Whether file starts with the SCL signature.
bool issclimage(const std::filesystem::path& file);

// The half in an SCL image; a checksum that does not hold is a warning.
Half readsclimage(const std::filesystem::path& image, const Warn& warn);

// Whether file is a transfer file: exactly 819,328 bytes, starting with a ZAV disk header.
bool istransferfile(const std::filesystem::path& file);

// Both halves of the disk in a transfer file.
std::array<Half, 2> readtransferfile(const std::filesystem::path& file);

} // namespace zav
