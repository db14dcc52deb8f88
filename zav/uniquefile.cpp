/*
 * Creates files and folders under names that nothing else holds, and moves a file to a name
 * without replacing what is there. A random name is not looked up first: creating it fails when it
 * is taken, and createpartfile and createuniquefolder then try another, up to ATTEMPTS times.
 * Failures travel through errno, where EEXIST means a taken name and other values mean trouble
 * that a new name would not cure.
 */
#include "zav/uniquefile.h"

#include "zav/binaryfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zav {

namespace {

constexpr int ATTEMPTS = 100;
constexpr int RANDOM_LETTERS = 8;
constexpr const char* LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// 26 + 26 + 10, the length of LETTERS. The two must change together: a larger count would let
// randomletters pick the terminating zero or read past it.
constexpr int LETTER_COUNT = 62;
constexpr const char* PART_ENDING = ".part";

std::string randomletters() {
    // One generator for each thread, seeded at its first call there, so that threads need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, LETTER_COUNT - 1);
    std::string letters;
    for (int i = 0; i < RANDOM_LETTERS; ++i) {
        letters += LETTERS[pick(generator)];
    }
    return letters;
}

} // namespace

std::FILE* createnewfile(const std::filesystem::path& file) {
#ifdef _WIN32
    int handle = -1;
    if (_wsopen_s(&handle, file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        return nullptr;
    }
    // From here a stream owns the handle and closes it; without a stream it has to be closed by
    // hand.
    std::FILE* stream = _wfdopen(handle, L"wb");
    if (stream == nullptr) {
        _close(handle);
    }
#else
    // "x": O_CREAT | O_EXCL, which never follows a symbolic link in the final name either (the
    // link is a name that exists); "e": O_CLOEXEC. The permissions are 0666 narrowed by the
    // umask, as for any new file; and the stream comes without the extra system call of fdopen.
    std::FILE* stream = std::fopen(file.c_str(), "wbxe");
#endif
    return stream;
}

// Only composes a name and creates nothing: stem "a.wav" with ending ".part" may give
// "a.wav.k3XbQ09z.part".
std::filesystem::path uniquename(const std::filesystem::path& folder, const std::string& stem,
                                 const std::string& ending) {
    return folder / std::filesystem::path(stem + "." + randomletters() + ending);
}

NewFile createpartfile(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::string stem = file.filename().string();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::filesystem::path part = uniquename(folder, stem, PART_ENDING);
        // Cleared so that an EEXIST left by an earlier call is not mistaken for a taken name
        // below.
        errno = 0;
        if (std::FILE* stream = createnewfile(part)) {
            // The stream is handed over open; closing it falls to the caller.
            return {part, stream};
        }
        if (errno != EEXIST) {
            throw IoError("create", file, std::strerror(errno));
        }
    }
    throw IoError("create a new file beside", file, "every name tried was taken");
}

bool renamenoreplace(const std::filesystem::path& file, const std::filesystem::path& target) {
#ifdef _WIN32
    // Without the replace flag the move fails when target exists.
    if (MoveFileExW(file.c_str(), target.c_str(), 0)) {
        return true;
    }
    const DWORD error = GetLastError();
    // Callers see the same errno values as elsewhere: EEXIST for a taken name, EACCES for whatever
    // else went wrong.
    errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    return false;
#else
    // A hard link fails when the name is taken, atomically; file systems without hard links get
    // a look first.
    if (::link(file.c_str(), target.c_str()) == 0) {
        ::unlink(file.c_str());
        return true;
    }
    // These codes say that a link cannot be made here at all. Others, EEXIST for a taken name
    // among them, are final, and errno stays as link set it.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV) {
        return false;
    }
    struct stat existing {};
    // lstat does not follow links, so a symbolic link that points nowhere still counts as a taken
    // name.
    if (::lstat(target.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    // rename replaces an existing file without a word, which is why the look comes before it.
    return ::rename(file.c_str(), target.c_str()) == 0;
#endif
}

// Tries it out with an empty file, since permission bits do not tell of a read-only mount. There
// is a single attempt, and a failed removal does not change the answer.
bool canwritein(const std::filesystem::path& folder) {
    const std::filesystem::path probe = uniquename(folder, ".write-test", "");
    std::FILE* stream = createnewfile(probe);
    if (stream == nullptr) {
        return false;
    }
    std::fclose(stream);
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return true;
}

std::filesystem::path createuniquefolder(const std::filesystem::path& parent,
                                         const std::string& prefix) {
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::filesystem::path folder = parent / (prefix + randomletters());
#ifdef _WIN32
        const bool made = _wmkdir(folder.c_str()) == 0;
#else
        // The umask can narrow these rights further but not widen them.
        constexpr mode_t OWNER_ONLY = 0700;
        const bool made = ::mkdir(folder.c_str(), OWNER_ONLY) == 0;
#endif
        if (made) {
            return folder;
        }
        // A missing parent or a lack of rights would fail for the next name too, so it is raised
        // at once.
        if (errno != EEXIST) {
            throw IoError("create a temporary folder in", parent, std::strerror(errno));
        }
    }
    throw IoError("create a temporary folder in", parent, "every name tried was taken");
}

} // namespace zav
