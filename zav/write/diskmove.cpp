/*
 * Moves a disk piece by piece, by renaming. A failure stops it there, with the pieces already
 * moved left in the new folder.
 */
#include "zav/write/diskmove.h"

#include "zav/format/resultlayout.h"
#include "zav/system/ioerror.h"

#include <system_error>

namespace zav {

void movedisk(const std::filesystem::path& resultdir, int disk,
              const std::filesystem::path& folder) {
    const std::filesystem::path into = resultdir / folder;
    std::error_code error;
    std::filesystem::create_directories(into, error);
    if (error) {
        throw IoError(Say::CannotCreateFolder, into, error.message());
    }
    for (const int half : {1, 2}) {
        // The empty ending stands for the half folder itself.
        for (const char* ending : {"", TRD_ENDING, SCL_ENDING}) {
            const std::filesystem::path from = imagepath(resultdir, disk, half, ending);
            // A piece that was not written, such as an image nobody asked for, is passed over.
            if (!std::filesystem::exists(from, error)) {
                continue;
            }
            const std::filesystem::path to = imagepath(into, disk, half, ending);
            // rename cannot replace a folder that has files in it. It also sets error anew, so the
            // test below judges the rename alone.
            std::filesystem::remove_all(to, error);
            std::filesystem::rename(from, to, error);
            if (error) {
                throw IoError(Say::CannotWrite, to, error.message());
            }
        }
    }
}

} // namespace zav
