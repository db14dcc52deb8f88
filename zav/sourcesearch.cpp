/*
 * Collects disk halves from named folders and files into one list, in the order of the sources.
 * findhalves checks that a source exists and sends it to addfolder or addfile, which append to the
 * list they are given. A folder is read for its own half first and then entry by entry, while a
 * single file is identified by a row of tests.
 */
#include "zav/sourcesearch.h"

#include "zav/binaryfile.h"
#include "zav/halfreaders.h"
#include "zav/resultlayout.h"

#include <algorithm>
#include <system_error>

namespace zav {

namespace {

void addfolder(const std::filesystem::path& folder, const Warn& warn, std::vector<Half>& halves) {
    // Remembered because the list is shared by all sources: only what this folder adds decides
    // whether it held a disk, so 3 before and 3 after is an error.
    const std::size_t before = halves.size();
    if (std::optional<Half> own = readhobetafolder(folder, warn)) {
        halves.push_back(std::move(*own));
    }
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        entries.push_back(entry.path());
    }
    // A folder that cannot be opened leaves the loop with nothing to do; without this test it
    // would be reported as one without disks.
    if (error) {
        throw IoError("read the folder", folder, error.message());
    }
    // Directory order differs between systems, and the halves are to come out in the order of
    // their names.
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& entry : entries) {
        std::error_code ignored;
        // Asked before the endings are looked at, so a folder called "x.trd" is read as a folder.
        // One without a half is skipped silently.
        if (std::filesystem::is_directory(entry, ignored)) {
            if (std::optional<Half> half = readhobetafolder(entry, warn)) {
                halves.push_back(std::move(*half));
            }
        } else if (hasending(entry, TRD_ENDING)) {
            halves.push_back(readtrdimage(entry));
        } else if (hasending(entry, SCL_ENDING)) {
            halves.push_back(readsclimage(entry, warn));
        }
    }
    if (halves.size() == before) {
        throw SourceError(displaypath(folder) +
                          ": no ZAV disk here (no half folders of Hobeta files, no TRD or SCL "
                          "images)");
    }
}

void addfile(const std::filesystem::path& file, const Warn& warn, std::vector<Half>& halves) {
    // The tests form a chain and the first match wins. A transfer file may add several halves.
    if (istransferfile(file)) {
        for (Half& half : readtransferfile(file)) {
            halves.push_back(std::move(half));
        }
    } else if (issclimage(file)) {
        halves.push_back(readsclimage(file, warn));
    } else if (iszavhobeta(file)) {
        // One file of a half stands for the half: the others are beside it.
        const std::filesystem::path folder = file.has_parent_path()
                                                 ? file.parent_path()
                                                 : std::filesystem::absolute(file).parent_path();
        halves.push_back(*readhobetafolder(folder, warn));
    } else if (istrdimage(file)) {
        halves.push_back(readtrdimage(file));
    } else {
        throw SourceError(displaypath(file) +
                          ": not a ZAV disk source (a folder of Hobeta files, a TRD or SCL image "
                          "or a transfer file)");
    }
}

} // namespace

std::vector<Half> findhalves(const std::vector<std::filesystem::path>& sources, const Warn& warn) {
    std::vector<Half> halves;
    for (const std::filesystem::path& source : sources) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(source, error);
        // A missing source may come with an error or just with the type not_found; the message is
        // taken from the error if there is one and made here otherwise.
        if (error || !std::filesystem::exists(status)) {
            throw IoError(
                "open", source,
                error ? error.message()
                      : std::make_error_code(std::errc::no_such_file_or_directory).message());
        }
        if (std::filesystem::is_directory(status)) {
            addfolder(source, warn, halves);
        } else {
            addfile(source, warn, halves);
        }
    }
    return halves;
}

} // namespace zav
