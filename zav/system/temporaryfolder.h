// A folder of its own among the system's temporary files (TMPDIR), readable by this user alone,
// removed with everything in it when done with, and its registered files on an interrupt too.
#pragma once

#include "zav/system/interruptcleanup.h"

#include <filesystem>
#include <list>
#include <memory>
#include <string>

namespace zav {

class TemporaryFolder {
public:
    // Creates the folder, named prefix and a random part. Raises IoError naming the folder of
    // temporary files and the reason.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }

    // The path of a file in the folder, which an interrupt removes as well.
    std::filesystem::path file(const std::string& name);

private:
    std::filesystem::path folder_;
    std::unique_ptr<RemovedOnInterrupt> folderremoved_;
    std::list<RemovedOnInterrupt> filesremoved_;
};

} // namespace zav
