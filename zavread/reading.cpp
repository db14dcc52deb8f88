#include "zavread/reading.h"

#include "zav/cli/console.h"
#include "zav/cli/messageout.h"
#include "zav/cli/progressline.h"
#include "zav/format/headertext.h"
#include "zav/read/diskset.h"
#include "zav/read/setwave.h"
#include "zav/read/sourcesearch.h"
#include "zav/system/binaryfile.h"
#include "zavread/wavename.h"

namespace zavread {

namespace {

std::string lengthtext(const zav::DiskSet& set) {
    const std::uint64_t bytes = set.samplebytes();
    return std::to_string(set.disks.size()) + (set.disks.size() == 1 ? " disk, " : " disks, ") +
           (set.rate == 0 ? "" : zav::playingtime(static_cast<long long>(bytes / set.rate)) + " ") +
           "at " + std::to_string(set.rate) + " Hz";
}

// One line per disk: its number, track name, time text, rate, tracks and sources.
void printlist(const zav::DiskSet& set, std::ostream& out) {
    for (const zav::SetDisk& disk : set.disks) {
        out << "disk " << disk.disk;
        if (const zav::ZavHeader* header = disk.header()) {
            out << "  \""
                << zav::printable(zav::headerfield(header->name.data(), header->name.size()))
                << "\"  "
                << zav::printable(zav::headerfield(header->time.data(), header->time.size()))
                << "  " << zav::headerrate(*header) << " Hz  " << disk.bytes / zav::BYTES_PER_TRACK
                << " tracks  " << disk.where();
            if (!disk.whole()) {
                out << "  (one half missing)";
            }
        } else {
            out << "  missing";
        }
        out << "\n";
    }
    if (set.gaps.empty()) {
        out << "The set is whole: " << lengthtext(set) << "\n";
    } else {
        out << "The set is not whole: ";
        for (std::size_t i = 0; i < set.gaps.size(); ++i) {
            out << (i == 0 ? "" : "; ") << set.gaps[i];
        }
        out << "\n";
    }
}

} // namespace

int readdisks(const Options& options, std::ostream& out, std::ostream& err) {
    const zav::Warn warn = [&err](const zav::Message& text) {
        err << "zavread: warning: " << text << std::endl;
    };
    zav::SetChoice choice;
    choice.first = options.first;
    choice.last = options.last;
    choice.rate = options.rate;
    std::vector<zav::Message> passedover;
    std::vector<zav::Half> halves;
    try {
        halves = zav::findhalves(options.sources, warn,
                                 [&](const zav::Message& line) { passedover.push_back(line); });
    } catch (const zav::NotASourceError& error) {
        err << "zavread: " << error.what() << std::endl;
        return EXIT_USAGE;
    }
    const zav::DiskSet set = zav::assembleset(std::move(halves), choice, warn);
    if (options.list) {
        for (const zav::Message& line : passedover) {
            out << "passed over: " << line << "\n";
        }
        printlist(set, out);
        return set.gaps.empty() || options.allowgaps ? EXIT_OK : EXIT_FAILED;
    }
    if (!set.gaps.empty()) {
        for (const zav::Message& gap : set.gaps) {
            if (options.allowgaps) {
                warn({gap.id == zav::Say::DiskMissing ? zav::Say::DiskMissingSilence
                                                      : zav::Say::HalfMissingSilence,
                      gap.arguments});
            } else {
                err << "zavread: " << gap << std::endl;
            }
        }
        if (!options.allowgaps) {
            err << "zavread: the set is not whole; --allow-gaps puts silence in place of what "
                   "is missing"
                << std::endl;
            return EXIT_FAILED;
        }
    }
    if (set.rate == 0) {
        err << "zavread: the disks' rate is 0: give the wave's rate with --rate" << std::endl;
        return EXIT_FAILED;
    }
    const std::filesystem::path wave =
        options.output.empty() ? zav::utf8path(wavename(set.trackname)) : options.output;
    {
        const zav::ProgressLine progress(!options.quiet, err, "Reading");
        zav::writesetwave(set, wave, options.force, options.sources, progress.report);
    }
    if (!options.quiet) {
        out << "Wrote " << zav::displaypath(wave) << ": " << lengthtext(set) << std::endl;
    }
    return EXIT_OK;
}

} // namespace zavread
