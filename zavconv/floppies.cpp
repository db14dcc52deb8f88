// The floppies of a run handed to the hardware's folders, never mixed with an earlier set there.
#include "zav/system/ioerror.h"
#include "zavconv/conversion.h"

#include <ostream>
#include <system_error>

namespace zavconv {

namespace {

// Keeps the refusal to one readable line: with 10 files, 4 are named and the other 6 only counted.
constexpr std::size_t NAMED_AT_MOST = 4;

// The folders the options write floppies into, each once.
std::vector<std::filesystem::path> floppyfolders(const Options& options) {
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& folder : {options.gotek, options.greaseweazle}) {
        // With two candidates at most, comparing with the front is enough to find a repeat. Paths
        // are compared as written, without looking at the disk.
        if (!folder.empty() && (folders.empty() || folders.front() != folder)) {
            folders.push_back(folder);
        }
    }
    return folders;
}

// "001 a 1a.trd, 001 a 1b.trd, ... and 6 more".
std::string filenames(const std::vector<std::filesystem::path>& files) {
    std::string names;
    for (std::size_t i = 0; i < files.size() && i < NAMED_AT_MOST; ++i) {
        names += (i == 0 ? "" : ", ") + zav::displaypath(files[i].filename());
    }
    if (files.size() > NAMED_AT_MOST) {
        names += " and " + std::to_string(files.size() - NAMED_AT_MOST) + " more";
    }
    return names;
}

} // namespace

bool floppyfolders_free(const Options& options, std::ostream& err) {
    // --replace clears the folders later, in handfloppies, and the other two options write no
    // floppies, so earlier files are no obstacle.
    if (options.replace || options.dryrun || options.info) {
        return true;
    }
    // The loop goes on after a folder that is taken, so one run names both when both are.
    bool free = true;
    for (const std::filesystem::path& folder : floppyfolders(options)) {
        const std::vector<std::filesystem::path> earlier = zav::floppysetfiles(folder);
        if (!earlier.empty()) {
            err << "zavconv: " << zav::displaypath(folder)
                << " holds the floppies of an earlier set (" << filenames(earlier)
                << "): give --replace to remove them before writing, or another folder"
                << std::endl;
            free = false;
        }
    }
    return free;
}

void handfloppies(const Options& options, const std::vector<zav::Floppy>& floppies,
                  std::ostream& out) {
    // Every folder is cleared before either kind of floppy is written. Clearing each just before
    // its own writing would delete the fresh Gotek images when both options name the same folder.
    // By now the new disks are already written, so a conversion that fails leaves the earlier set
    // in place.
    if (options.replace) {
        for (const std::filesystem::path& folder : floppyfolders(options)) {
            const std::size_t removed = zav::removefloppyset(folder);
            if (removed > 0 && !options.quiet) {
                out << "Removed " << removed << (removed == 1 ? " file" : " files")
                    << " of an earlier set of floppies from " << zav::displaypath(folder) << '\n';
            }
        }
    }
    if (!options.gotek.empty()) {
        zav::writegotek(floppies, options.gotek, options.gotekindex);
        if (!options.quiet) {
            out << "Gotek: " << floppies.size() << " floppies in "
                << zav::displaypath(options.gotek) << '\n';
        }
    }
    if (!options.greaseweazle.empty()) {
        zav::write_greaseweazle(floppies, options.greaseweazle);
        if (!options.quiet) {
            out << "Greaseweazle: " << floppies.size()
                << " floppies and write-floppies.sh, write-floppies.cmd in "
                << zav::displaypath(options.greaseweazle) << '\n';
        }
    }
    // Without --trd the images beside the disks exist only because imagekinds turned them on for
    // this step, and both folders have been served by now. A failed removal is ignored, since the
    // floppies themselves are already in place.
    if (!options.images.trd) {
        for (const zav::Floppy& floppy : floppies) {
            std::error_code ignored;
            std::filesystem::remove(floppy.image, ignored);
        }
    }
}

} // namespace zavconv
