// Files and folders created new under names no one else has, never through an existing name: a
// symbolic link planted where a temporary file will go cannot redirect what is written.
#pragma once

#include <cstdio>
#include <filesystem>

namespace zav {

// The platform's own calls (uniquefile_posix.cpp, uniquefile_windows.cpp).
// Creates file, which must not exist yet (not even as a dangling link), for writing in binary
// mode with the usual permissions. Returns nullptr, with errno set, when it cannot.
std::FILE* createnewfile(const std::filesystem::path& file);

// A name in the same folder that nothing has yet: stem + a random part + ending.
std::filesystem::path uniquename(const std::filesystem::path& folder, const std::string& stem,
                                 const std::string& ending);

// Creates a new file beside file, named after it with a random part and ".part", and returns
// its name and stream. Raises IoError naming file's folder.
struct NewFile {
    std::filesystem::path path;
    std::FILE* stream;
};
NewFile createpartfile(const std::filesystem::path& file);

// Creates a new folder of its own in parent, readable by this user alone, named prefix + a
// random part. Raises IoError naming parent.
std::filesystem::path create_unique_folder(const std::filesystem::path& parent,
                                           const std::string& prefix);

// Gives file the name target unless something already has that name: true when done, false
// (errno EEXIST) when target is there, false with errno set on any other failure.
bool renamenoreplace(const std::filesystem::path& file, const std::filesystem::path& target);

// Creates folder, readable by this user alone; false (errno set) when it cannot.
bool create_private_folder(const std::filesystem::path& folder);

// Whether a new file can be made in folder: tried with a file of a name of its own, then removed.
bool canwritein(const std::filesystem::path& folder);

} // namespace zav
