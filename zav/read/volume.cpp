/*
 * Answers the same three questions, what a name is, what a folder holds and how to open a file,
 * from the file system or from a map of byte spans. Both kinds raise IoError on failure and list a
 * folder in name order, so a search behaves alike on either. The memory volume stores no folders:
 * it derives them from the file names at each call, and compares names in normal form throughout.
 */
#include "zav/read/volume.h"

#include "zav/system/binaryfile.h"
#include "zav/system/memorystream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

namespace zav {

namespace {

class DiskVolume : public Volume {
public:
    std::filesystem::file_type type(const std::filesystem::path& name) const override {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(name, error);
        // A missing name is an answer and comes back as not_found; another error, such as a folder
        // that may not be entered, is raised so that it is not taken for absence.
        if (error && error != std::errc::no_such_file_or_directory) {
            throw IoError(Say::CannotOpen, name, error.message());
        }
        return status.type();
    }

    std::vector<Entry> entries(const std::filesystem::path& folder) const override {
        std::vector<Entry> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            // The folder's listing tells files and folders apart without a look at each; a link
            // or an entry of an unknown kind is looked at.
            std::error_code ignored;
            std::filesystem::file_type type = std::filesystem::file_type::unknown;
            if (entry.is_regular_file(ignored)) {
                type = std::filesystem::file_type::regular;
            } else if (entry.is_directory(ignored)) {
                type = std::filesystem::file_type::directory;
            } else {
                type = entry.status(ignored).type();
            }
            found.emplace_back(entry.path(), type);
        }
        // A folder that cannot be opened gives an end iterator, so the loop above does nothing and
        // the reason is still in error here.
        if (error) {
            throw IoError(Say::CannotReadFolder, folder, error.message());
        }
        // The system lists entries in no particular order; sorting the pairs by path keeps the
        // order of the halves found repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::shared_ptr<BinaryFile> open(const std::filesystem::path& file) const override {
        return std::make_shared<BinaryFile>(file, BinaryFile::Mode::Read);
    }
};

std::string notthere() {
    return std::make_error_code(std::errc::no_such_file_or_directory).message();
}

} // namespace

const Volume& diskvolume() {
    // Made at the first call and kept until the program ends, so extents may hold its address.
    static const DiskVolume volume;
    return volume;
}

void MemoryVolume::add(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    // Normal form makes "a/./b" and "a/b" one key; adding a name again replaces the earlier span.
    files_[file.lexically_normal()] = bytes;
}

std::filesystem::file_type MemoryVolume::type(const std::filesystem::path& name) const {
    const std::filesystem::path normal = name.lexically_normal();
    if (files_.count(normal) > 0) {
        return std::filesystem::file_type::regular;
    }
    // Walks up from each file: "a/b/c" makes "a/b" and then "a" folders, and ends at the empty
    // path.
    const bool folder = std::any_of(files_.begin(), files_.end(), [&](const auto& file) {
        for (std::filesystem::path up = file.first.parent_path(); !up.empty();
             up = up.parent_path()) {
            if (up == normal) {
                return true;
            }
            // The root is its own parent, so an absolute name would never reach the empty path and
            // the walk would not end.
            if (up == up.parent_path()) {
                break;
            }
        }
        return false;
    });
    return folder ? std::filesystem::file_type::directory : std::filesystem::file_type::not_found;
}

std::vector<Volume::Entry> MemoryVolume::entries(const std::filesystem::path& folder) const {
    const std::filesystem::path normal = folder.lexically_normal();
    if (type(normal) != std::filesystem::file_type::directory) {
        throw IoError(Say::CannotReadFolder, folder, notthere());
    }
    // The set drops repeats and sorts: for "r", the files "r/d/a", "r/d/b" and "r/c" give "r/c" as
    // a file and "r/d" once as a folder.
    std::set<Entry> found;
    for (const auto& [file, bytes] : files_) {
        const std::filesystem::path inside = file.lexically_relative(normal);
        // An empty result means the two paths cannot be related, ".." that the file lies outside
        // the folder. The empty case must be tested first, since begin() is dereferenced next.
        if (inside.empty() || *inside.begin() == "..") {
            continue;
        }
        const bool direct = std::next(inside.begin()) == inside.end();
        found.emplace(normal / *inside.begin(), direct ? std::filesystem::file_type::regular
                                                       : std::filesystem::file_type::directory);
    }
    return {found.begin(), found.end()};
}

std::shared_ptr<BinaryFile> MemoryVolume::open(const std::filesystem::path& file) const {
    const auto found = files_.find(file.lexically_normal());
    if (found == files_.end()) {
        throw IoError(Say::CannotOpen, file, notthere());
    }
    // Cleared so that the message below cannot give a reason left by an earlier call.
    errno = 0;
    std::FILE* stream = openmemory(found->second);
    if (stream == nullptr) {
        throw IoError(Say::CannotOpen, file, std::strerror(errno));
    }
    return std::make_shared<BinaryFile>(file, stream);
}

} // namespace zav
