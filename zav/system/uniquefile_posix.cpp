#include "zav/system/uniquefile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

std::FILE* createnewfile(const std::filesystem::path& file) {
    // "x": O_CREAT | O_EXCL, which never follows a symbolic link in the final name either (the
    // link is a name that exists); "e": O_CLOEXEC. The permissions are 0666 narrowed by the
    // umask, as for any new file; and the stream comes without the extra system call of fdopen.
    return std::fopen(file.c_str(), "wbxe");
}

bool renamenoreplace(const std::filesystem::path& file, const std::filesystem::path& target) {
    // A hard link fails when the name is taken, atomically; file systems without hard links get
    // a look first.
    if (::link(file.c_str(), target.c_str()) == 0) {
        ::unlink(file.c_str());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) {
        return false;
    }
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(file.c_str(), target.c_str()) == 0;
}

bool create_private_folder(const std::filesystem::path& folder) {
    constexpr mode_t OWNER_ONLY = 0700;
    return ::mkdir(folder.c_str(), OWNER_ONLY) == 0;
}

} // namespace zav
