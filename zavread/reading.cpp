/*
 * Carries out a zavread run: it searches the sources for disk halves, assembles them into a set,
 * and then either lists that set or writes it as a wave. Gaps in the set end the run with a
 * failure unless --allow-gaps was given, and this is settled before the wave is named or written.
 * Lists and the closing message go to out, warnings and errors to err.
 */
#include "zavread/reading.h"

#include "zav/cli/console.h"
#include "zav/cli/messageout.h"
#include "zav/cli/progressline.h"
#include "zav/read/diskset.h"
#include "zav/read/setreport.h"
#include "zav/read/setwave.h"
#include "zav/read/sourcesearch.h"
#include "zav/system/binaryfile.h"
#include "zavread/wavename.h"

namespace zavread {

int readdisks(const Options& options, std::ostream& out, std::ostream& err) {
    const zav::Warn warn = [&err](const zav::Message& text) {
        err << "zavread: warning: " << text << std::endl;
    };
    zav::SetChoice choice;
    choice.first = options.first;
    choice.last = options.last;
    choice.rate = options.rate;
    // Filled during the search but printed only by --list; an ordinary run drops these lines.
    std::vector<zav::Message> passedover;
    std::vector<zav::Half> halves;
    try {
        halves = zav::findhalves(options.sources, warn,
                                 [&](const zav::Message& line) { passedover.push_back(line); });
    } catch (const zav::NotASourceError& error) {
        // Counts as a mistake on the command line, hence the usage status and not EXIT_FAILED.
        err << "zavread: " << error.what() << std::endl;
        return EXIT_USAGE;
    }
    const zav::DiskSet set = zav::assembleset(std::move(halves), choice, warn);
    if (options.list) {
        for (const zav::Message& line : passedover) {
            out << zav::Message{zav::Say::PassedOver, {zav::Messages{{line}}}} << "\n";
        }
        for (const zav::Message& line : zav::setlist(set)) {
            out << line << "\n";
        }
        return set.gaps.empty() || options.allowgaps ? EXIT_OK : EXIT_FAILED;
    }
    if (!set.gaps.empty()) {
        // Goes through every gap before giving up, so that one run names all that is missing.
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
    // Tested only after --list has returned, so disks with a rate of 0 can still be listed.
    if (set.rate == 0) {
        err << "zavread: the disks' rate is 0: give the wave's rate with --rate" << std::endl;
        return EXIT_FAILED;
    }
    const std::filesystem::path wave =
        options.output.empty() ? zav::utf8path(wavename(set.trackname)) : options.output;
    {
        // The inner block ends the progress line's lifetime before the closing message is printed.
        const zav::ProgressLine progress(!options.quiet, err, "Reading");
        zav::writesetwave(set, wave, options.force, options.sources, progress.report);
    }
    if (!options.quiet) {
        out << zav::Message{zav::Say::WroteWave,
                            {zav::File{wave}, zav::Messages{{zav::setlength(set)}}}}
            << std::endl;
    }
    return EXIT_OK;
}

} // namespace zavread
