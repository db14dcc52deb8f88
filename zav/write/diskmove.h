// A disk written into the result folder moved into a folder of its own beneath it: how an album's
// recordings, saved one disk at a time through the converter script, end in the tree zavconv
// writes for them.
#pragma once

#include <filesystem>

namespace zav {

// Moves the half folders of disk and the images beside them (TRD, SCL) from resultdir into
// resultdir / folder (created when missing), replacing what is there under their names. Raises
// IoError naming what could not be moved.
void movedisk(const std::filesystem::path& resultdir, int disk,
              const std::filesystem::path& folder);

} // namespace zav
