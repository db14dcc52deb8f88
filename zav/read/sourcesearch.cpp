#include "zav/read/sourcesearch.h"

#include "zav/format/resultlayout.h"
#include "zav/read/halfreaders.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <system_error>

namespace zav {

namespace {

const char* const NO_ZAV_IN_TRD = ": no ZAV disk in this TR-DOS image";
const char* const NO_ZAV_IN_SCL = ": no ZAV disk in this SCL image";

class Search {
public:
    Search(const Warn& warn, const Warn& passedover) : warn_(warn), passedover_(passedover) {}

    void addfolder(const std::filesystem::path& folder) {
        const std::size_t before = halves.size();
        if (std::optional<Half> own = read_hobeta_folder(folder, warn_)) {
            halves.push_back(std::move(*own));
        }
        std::vector<std::filesystem::directory_entry> entries;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            entries.push_back(entry);
        }
        if (error) {
            throw IoError("read the folder", folder, error.message());
        }
        std::sort(entries.begin(), entries.end());
        for (const std::filesystem::directory_entry& entry : entries) {
            std::error_code ignored;
            if (entry.is_directory(ignored)) {
                if (std::optional<Half> half = read_hobeta_folder(entry.path(), warn_)) {
                    halves.push_back(std::move(*half));
                } else {
                    passover(entry.path(), ": no Hobeta files of a ZAV disk");
                }
            } else if (!entry.is_regular_file(ignored)) {
                continue; // a pipe or a device named like an image is no image
            } else if (hasending(entry.path(), TRD_ENDING)) {
                addimage(readtrdimage(opensource(entry.path())), entry.path(), NO_ZAV_IN_TRD);
            } else if (hasending(entry.path(), SCL_ENDING)) {
                addimage(readsclimage(opensource(entry.path()), warn_), entry.path(),
                         NO_ZAV_IN_SCL);
            }
        }
        if (halves.size() == before) {
            throw SourceError(displaypath(folder) +
                              ": no ZAV disk here (no half folders of Hobeta files, no TRD or SCL "
                              "images)");
        }
    }

    void addfile(const std::filesystem::path& file) {
        const SourceFile source = opensource(file);
        if (istransferfile(source)) {
            for (Half& half : read_transfer_file(source)) {
                halves.push_back(std::move(half));
            }
        } else if (issclimage(source)) {
            halves.push_back(required(readsclimage(source, warn_), file, NO_ZAV_IN_SCL));
        } else if (iszavhobeta(source)) {
            // One file of a half stands for the half: the others are beside it.
            const std::filesystem::path folder =
                file.has_parent_path() ? file.parent_path()
                                       : std::filesystem::absolute(file).parent_path();
            halves.push_back(required(read_hobeta_folder(folder, warn_), folder,
                                      ": its ZAV_DISK files are gone; were they moved?"));
        } else if (istrdimage(source)) {
            halves.push_back(required(readtrdimage(source), file, NO_ZAV_IN_TRD));
        } else {
            throw SourceError(displaypath(file) +
                              ": not a ZAV disk source (a folder of Hobeta files, a TRD or SCL "
                              "image or a transfer file)");
        }
    }

    std::vector<Half> halves;

private:
    static Half required(std::optional<Half> half, const std::filesystem::path& where,
                         const char* otherwise) {
        if (!half) {
            throw SourceError(displaypath(where) + otherwise);
        }
        return std::move(*half);
    }

    void addimage(std::optional<Half> half, const std::filesystem::path& image,
                  const char* otherwise) {
        if (half) {
            halves.push_back(std::move(*half));
        } else {
            passover(image, otherwise);
        }
    }

    void passover(const std::filesystem::path& entry, const char* why) const {
        if (passedover_) {
            passedover_(displaypath(entry) + why);
        }
    }

    const Warn& warn_;
    const Warn& passedover_;
};

} // namespace

std::vector<Half> findhalves(const std::vector<std::filesystem::path>& sources, const Warn& warn,
                             const Warn& passedover) {
    Search search(warn, passedover);
    for (const std::filesystem::path& source : sources) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(source, error);
        if (error || !std::filesystem::exists(status)) {
            throw IoError(
                "open", source,
                error ? error.message()
                      : std::make_error_code(std::errc::no_such_file_or_directory).message());
        }
        if (std::filesystem::is_directory(status)) {
            search.addfolder(source);
        } else if (std::filesystem::is_regular_file(status)) {
            search.addfile(source);
        } else {
            throw NotASourceError(displaypath(source) + " is not a file or a folder");
        }
    }
    return std::move(search.halves);
}

} // namespace zav
