#include "zav/system/temporaryfolder.h"

#include "zav/system/binaryfile.h"
#include "zav/system/uniquefile.h"

#include <cstdlib>
#include <system_error>

namespace zav {

namespace {

// The folder of the system's temporary files, as TMPDIR (or the platform) names it.
std::filesystem::path temporaryfiles() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        // The library names no folder in its error: the first variable set is the one it took.
        std::string named = "the folder of temporary files";
        for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
            if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
                named = value;
                break;
            }
        }
        throw IoError(Say::CannotCreateTemporaryFile, named, error.message());
    }
    return folder;
}

} // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const std::filesystem::path parent = temporaryfiles();
    // Made and registered with interrupts held: an interrupt between the two would leave it.
    const InterruptsHeld held;
    folder_ = create_unique_folder(parent, prefix);
    folderremoved_ = std::make_unique<RemovedOnInterrupt>(folder_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path TemporaryFolder::file(const std::string& name) {
    const std::filesystem::path file = folder_ / name;
    filesremoved_.emplace_back(file);
    return file;
}

} // namespace zav
