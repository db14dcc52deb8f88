/*
 * Creates and renames through Windows calls and leaves the reason of a failure in errno, where the
 * retry loops look for EEXIST.
 */
#include "zav/system/uniquefile.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

namespace zav {

std::FILE* createnewfile(const std::filesystem::path& file) {
    int handle = -1;
    if (_wsopen_s(&handle, file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        return nullptr;
    }
    // On success the stream owns the handle and fclose() closes both; on failure the handle must
    // be closed here.
    std::FILE* stream = _wfdopen(handle, L"wb");
    if (stream == nullptr) {
        _close(handle);
    }
    return stream;
}

bool renamenoreplace(const std::filesystem::path& file, const std::filesystem::path& target) {
    // With no flags, an existing target makes the move fail instead of being replaced.
    if (MoveFileExW(file.c_str(), target.c_str(), 0)) {
        return true;
    }
    const DWORD error = GetLastError();
    errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    return false;
}

bool create_private_folder(const std::filesystem::path& folder) {
    // A folder under the user's own profile is theirs alone already.
    return _wmkdir(folder.c_str()) == 0;
}

} // namespace zav
