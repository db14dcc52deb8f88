// The halves of ZAV disks in the sources a person names: folders (a result folder, one half's
// folder), Hobeta files, TR-DOS and SCL images and transfer files.
#pragma once

#include "zav/diskhalf.h"

#include <filesystem>
#include <vector>

namespace zav {

// Every half in the sources, in the order found. A folder is searched for Hobeta files of its
// own, for half folders one level down and for ".trd" and ".scl" images; a Hobeta file stands
// for the folder it is in. Raises SourceError for a source that holds no ZAV disk, IoError for
// one that cannot be read.
std::vector<Half> findhalves(const std::vector<std::filesystem::path>& sources, const Warn& warn);

} // namespace zav
