// The halves of ZAV disks in the sources a person names: folders (a result folder, one half's
// folder), Hobeta files, TR-DOS and SCL images and transfer files.
#pragma once

#include "zav/read/diskhalf.h"
#include "zav/read/volume.h"

#include <filesystem>
#include <vector>

namespace zav {

// A source that is neither a regular file nor a folder (a pipe, a device, a socket): the text
// says so, naming it.
class NotASourceError : public SourceError {
public:
    using SourceError::SourceError;
};

// Every half in the sources, in the order found. A folder is searched for Hobeta files of its
// own, for half folders one level down and for ".trd" and ".scl" images; a Hobeta file stands
// for the folder it is in. Inside a folder, a folder or image that holds no ZAV disk is passed
// over, and passedover (where given) hears of it. Raises NotASourceError, SourceError for a
// source that holds no ZAV disk, IoError for a file that cannot be opened or read.
std::vector<Half> findhalves(const std::vector<std::filesystem::path>& sources, const Warn& warn,
                             const Warn& passedover = nullptr, const Volume& volume = diskvolume());

} // namespace zav
