/*
 * Turns the named sources into one list of disk halves, asking the volume what each source is and
 * trying the readers that fit. findhalves hands a folder to addfolder and a regular file to
 * addfile; both append to the list in Search, which is moved out at the end. Inside a folder, an
 * entry whose reader gives no half is reported and skipped, whereas a named file that gives none
 * ends the whole search with an exception.
 */
#include "zav/read/sourcesearch.h"

#include "zav/format/resultlayout.h"
#include "zav/read/halfreaders.h"
#include "zav/read/volume.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <system_error>

namespace zav {

namespace {

class Search {
public:
    Search(const Warn& warn, const Warn& passedover, const Volume& volume)
        : warn_(warn), passedover_(passedover), volume_(volume) {}

    void addfolder(const std::filesystem::path& folder) {
        // The list may already hold halves of earlier sources, so growth is what counts: with 2
        // found before, a folder that leaves the list at 2 is refused.
        const std::size_t before = halves.size();
        const std::vector<Volume::Entry> entries = volume_.entries(folder);
        // The folder's own half goes ahead of those one level down; the listing already made is
        // handed to the reader.
        if (std::optional<Half> own = read_hobeta_folder(folder, entries, warn_, volume_)) {
            halves.push_back(std::move(*own));
        }
        for (const auto& [entry, type] : entries) {
            // Folders are tested before the endings, so a folder named like an image is searched
            // and not opened as one.
            if (type == std::filesystem::file_type::directory) {
                if (std::optional<Half> half = read_hobeta_folder(entry, warn_, volume_)) {
                    halves.push_back(std::move(*half));
                } else {
                    passover(entry, Say::NoHobetaFiles);
                }
            } else if (type != std::filesystem::file_type::regular) {
                continue; // a pipe or a device named like an image is no image
            } else if (hasending(entry, TRD_ENDING)) {
                // Here the ending alone picks the reader, where addfile asks the opened file what
                // it is.
                addimage(readtrdimage(opensource(entry, volume_)), entry, Say::NoZavInTrd);
            } else if (hasending(entry, SCL_ENDING)) {
                addimage(readsclimage(opensource(entry, volume_), warn_), entry, Say::NoZavInScl);
            }
        }
        if (halves.size() == before) {
            throw SourceError(Message{Say::NoZavHere, {File{folder}}});
        }
    }

    void addfile(const std::filesystem::path& file) {
        const SourceFile source = opensource(file, volume_);
        // The first test that holds decides, so their order matters where a file passes more than
        // one. The file is opened once for the tests and the image readers.
        if (istransferfile(source)) {
            for (Half& half : read_transfer_file(source)) {
                halves.push_back(std::move(half));
            }
        } else if (issclimage(source)) {
            halves.push_back(required(readsclimage(source, warn_), file, Say::NoZavInScl));
        } else if (iszavhobeta(source)) {
            // One file of a half stands for the half: the others are beside it.
            const std::filesystem::path folder =
                file.has_parent_path() ? file.parent_path()
                                       : std::filesystem::absolute(file).parent_path();
            // A bare file name has no parent path, so it is made absolute first and the current
            // folder is read.
            halves.push_back(
                required(read_hobeta_folder(folder, warn_, volume_), folder, Say::FilesGone));
        } else if (istrdimage(source)) {
            halves.push_back(required(readtrdimage(source), file, Say::NoZavInTrd));
        } else {
            throw SourceError(Message{Say::NotASource, {File{file}}});
        }
    }

    std::vector<Half> halves;

private:
    static Half required(std::optional<Half> half, const std::filesystem::path& where,
                         Say otherwise) {
        if (!half) {
            throw SourceError(Message{otherwise, {File{where}}});
        }
        return std::move(*half);
    }

    void addimage(std::optional<Half> half, const std::filesystem::path& image, Say otherwise) {
        if (half) {
            halves.push_back(std::move(*half));
        } else {
            passover(image, otherwise);
        }
    }

    void passover(const std::filesystem::path& entry, Say why) const {
        if (passedover_) {
            passedover_(Message{why, {File{entry}}});
        }
    }

    const Warn& warn_;
    const Warn& passedover_;
    // opensource stores this volume's address, and the extents made from the file carry it on, so
    // the volume must outlive them.
    const Volume& volume_;
};

} // namespace

std::vector<Half> findhalves(const std::vector<std::filesystem::path>& sources, const Warn& warn,
                             const Warn& passedover, const Volume& volume) {
    Search search(warn, passedover, volume);
    for (const std::filesystem::path& source : sources) {
        const std::filesystem::file_type type = volume.type(source);
        if (type == std::filesystem::file_type::not_found ||
            type == std::filesystem::file_type::none) {
            throw IoError(Say::CannotOpen, source,
                          std::make_error_code(std::errc::no_such_file_or_directory).message());
        }
        if (type == std::filesystem::file_type::directory) {
            search.addfolder(source);
        } else if (type == std::filesystem::file_type::regular) {
            search.addfile(source);
        } else {
            throw NotASourceError(Message{Say::NotFileOrFolder, {File{source}}});
        }
    }
    // A member is not moved by a plain return, so without std::move the whole list would be
    // copied.
    return std::move(search.halves);
}

} // namespace zav
