/*
 * Turns zavread's arguments into an Options value, or throws UsageError for input it cannot use.
 * parseoptions takes the options from a reader one code at a time, leaves a --disk value to
 * readdisks, and then collects what remains as sources. Numbers are checked for their range here,
 * but whether the sources exist or hold disks is not.
 */
#include "zavread/options.h"

#include "zav/cli/console.h"
#include "zav/format/geometry.h"

namespace zavread {

namespace {

// Starts above 255 so that an option without a short form cannot collide with the character code
// of one that has it.
enum LongOnly { ALLOW_GAPS_OPTION = 256 };

// The last field is the code that the switch in parseoptions handles, so both forms of an option
// reach the same case. The row of nulls ends the table and has to stay last.
constexpr option LONG_OPTIONS[] = {{"output", required_argument, nullptr, 'o'},
                                   {"force", no_argument, nullptr, 'f'},
                                   {"disk", required_argument, nullptr, 'd'},
                                   {"rate", required_argument, nullptr, 'r'},
                                   {"allow-gaps", no_argument, nullptr, ALLOW_GAPS_OPTION},
                                   {"list", no_argument, nullptr, 'l'},
                                   {nullptr, 0, nullptr, 0}};

// "N" or "N-M": the first and last disk to read.
void readdisks(const std::string& text, Options& options) {
    // Without a dash, substr(0, npos) is the whole text and last equals first: "3" reads disk 3
    // alone, while "2-4" gives 2 and 4. "4-2" is refused below.
    const std::size_t dash = text.find('-');
    const auto first = zav::decimalnumber(text.substr(0, dash), 1, zav::LAST_DISK);
    const auto last = dash == std::string::npos
                          ? first
                          : zav::decimalnumber(text.substr(dash + 1), 1, zav::LAST_DISK);
    if (!first || !last || *last < *first) {
        throw UsageError("--disk takes a disk number from 1 to " + std::to_string(zav::LAST_DISK) +
                         " or a range such as 2-4, not \"" + text + "\"");
    }
    options.first = static_cast<int>(*first);
    options.last = static_cast<int>(*last);
}

} // namespace

Options parseoptions(int argc, char* argv[]) {
    Options options;
    // A colon marks a letter that takes a value. A new option with both forms needs its letter
    // here, a row in LONG_OPTIONS and a case below.
    zav::OptionReader reader(argc, argv, "o:fd:r:l", LONG_OPTIONS, options);
    while (const std::optional<int> code = reader.next()) {
        const std::string value = reader.value();
        switch (*code) {
        case 'o':
            options.output = zav::utf8path(value);
            break;
        case 'f':
            options.force = true;
            break;
        case 'd':
            readdisks(value, options);
            break;
        case 'r': {
            const auto rate = zav::decimalnumber(value, 1, zav::LARGEST_RATE);
            if (!rate) {
                throw UsageError("--rate takes a rate from 1 to " +
                                 std::to_string(zav::LARGEST_RATE) + " Hz, not \"" + value + "\"");
            }
            options.rate = static_cast<std::uint32_t>(*rate);
            break;
        }
        case ALLOW_GAPS_OPTION:
            options.allowgaps = true;
            break;
        case 'l':
            options.list = true;
            break;
        default:
            break;
        }
    }
    // Comes before the check for sources, so that asking for help or the version needs no SOURCE.
    if (options.help || options.version) {
        return options;
    }
    if (reader.firstoperand() == argc) {
        throw UsageError("no source given");
    }
    for (int i = reader.firstoperand(); i < argc; ++i) {
        options.sources.push_back(zav::utf8path(argv[i]));
    }
    return options;
}

std::string usagetext() {
    // The largest rate is written out in this text while the check uses zav::LARGEST_RATE, so the
    // two have to be changed together.
    return R"(Usage: zavread [options] SOURCE...
Reads ZAV disks back into one 8-bit mono wave. A SOURCE is a folder (a result folder, or one
half's folder of Hobeta files), a Hobeta file of a half, a TR-DOS (.trd) or SCL (.scl) image,
or a transfer file (tempdisk.dat). Disks are known by their contents, not by their names.

  -o, --output FILE      the wave to write (default: the track name, fit for a file name,
                         and ".wav"; "zavdisks.wav" without one)
  -f, --force            replace a wave that is already there
  -d, --disk N[-M]       read only disk N, or disks N to M
  -r, --rate N           the wave's rate, 1 to 65535 Hz (default: the disks' own)
      --allow-gaps       put silence in place of a missing disk or half
  -l, --list             only list the disks found and say whether the set is whole
  -q, --quiet            print nothing but warnings and errors
  -h, --help             show this text
  -V, --version          show the version

Exit status: 0 done, 1 a file that could not be read or written, or a set that is not whole,
2 a usage error.
)";
}

} // namespace zavread
