/*
 * Turns the command line into one Options value, or throws a UsageError that says what was
 * expected. The loop in parseoptions checks each value alone as it is read; rules between options
 * wait until the loop is done, because options may come in any order. Operands are turned into
 * recordings last, and whether they make an album decides which further limits hold. The help text
 * repeats ranges and defaults as plain words, so a changed limit has to be changed there too.
 */
#include "zavconv/options.h"

#include "zav/audio/albumlist.h"
#include "zav/audio/limits.h"
#include "zav/cli/console.h"
#include "zav/format/clocktime.h"
#include "zav/format/diskheader.h"
#include "zav/format/headertext.h"
#include "zav/format/trackname.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace zavconv {

namespace {

// Codes for options without a short letter. They start at 256, above every character code, so none
// can be mistaken for a letter such as 'd', which is 100. The code uses them by name only, so a
// new one may go anywhere after the first.
enum LongOnly {
    TRD_OPTION = 256,
    SCL_OPTION,
    NO_DITHER_OPTION,
    NORMALIZE_OPTION,
    GAIN_OPTION,
    HIGHPASS_OPTION,
    COMPRESS_OPTION,
    NOISE_SHAPE_OPTION,
    LOUDNESS_OPTION,
    START_OPTION,
    END_OPTION,
    FIT_OPTION,
    MAX_RATE_OPTION,
    DRY_RUN_OPTION,
    TRIM_SILENCE_OPTION,
    NAMES_OPTION,
    ALBUM_LOUDNESS_OPTION,
    FILL_OPTION,
    FADE_OPTION,
    GOTEK_OPTION,
    GOTEK_INDEX_OPTION,
    GREASEWEAZLE_OPTION,
    REPLACE_OPTION
};

using namespace zav::limits;

// The last column is the code the switch in parseoptions sees: a letter where a short form exists,
// else a LongOnly value. Options with optional_argument take their value only after an equals
// sign, as in --highpass=40; a value after a space is left as an operand. The row of nulls ends
// the table for getopt_long and must stay last.
constexpr option LONG_OPTIONS[] = {
    {"disk", required_argument, nullptr, 'd'},
    {"name", required_argument, nullptr, 'n'},
    {"time", required_argument, nullptr, 't'},
    {"rate", required_argument, nullptr, 'r'},
    {"output", required_argument, nullptr, 'o'},
    {"trd", no_argument, nullptr, TRD_OPTION},
    {"scl", no_argument, nullptr, SCL_OPTION},
    {"info", no_argument, nullptr, 'i'},
    {"quiet", no_argument, nullptr, 'q'},
    {"resample", required_argument, nullptr, 'R'},
    {"no-dither", no_argument, nullptr, NO_DITHER_OPTION},
    {"normalize", no_argument, nullptr, NORMALIZE_OPTION},
    {"gain", required_argument, nullptr, GAIN_OPTION},
    {"highpass", optional_argument, nullptr, HIGHPASS_OPTION},
    {"compress", no_argument, nullptr, COMPRESS_OPTION},
    {"noise-shape", no_argument, nullptr, NOISE_SHAPE_OPTION},
    {"loudness", required_argument, nullptr, LOUDNESS_OPTION},
    {"start", required_argument, nullptr, START_OPTION},
    {"end", required_argument, nullptr, END_OPTION},
    {"fit", required_argument, nullptr, FIT_OPTION},
    {"max-rate", required_argument, nullptr, MAX_RATE_OPTION},
    {"dry-run", no_argument, nullptr, DRY_RUN_OPTION},
    {"trim-silence", optional_argument, nullptr, TRIM_SILENCE_OPTION},
    {"names", required_argument, nullptr, NAMES_OPTION},
    {"album-loudness", required_argument, nullptr, ALBUM_LOUDNESS_OPTION},
    {"fill", no_argument, nullptr, FILL_OPTION},
    {"fade", required_argument, nullptr, FADE_OPTION},
    {"gotek", required_argument, nullptr, GOTEK_OPTION},
    {"gotek-index", no_argument, nullptr, GOTEK_INDEX_OPTION},
    {"greaseweazle", required_argument, nullptr, GREASEWEAZLE_OPTION},
    {"replace", no_argument, nullptr, REPLACE_OPTION},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0}};

void checkfield(const std::string& text, int bytes, const char* what) {
    // The length is counted in Latin-1, where an accented letter such as é is one byte, not in the
    // bytes typed, where UTF-8 needs two. A text that exactly fills the field passes.
    if (zav::tolatin1(text).size() > static_cast<std::size_t>(bytes)) {
        throw UsageError(std::string(what) + " is longer than its " + std::to_string(bytes) +
                         " characters: \"" + text + "\"");
    }
}

// A decimal number with an optional sign and fraction, from lowest to highest.
std::optional<double> decimalwithin(const std::string& text, double lowest, double highest) {
    // Letters and blanks are turned away first because std::stod would take more than plain
    // decimals: 1e3, 0x10, inf, nan and leading spaces would all get through.
    if (text.empty() || text.find_first_not_of("+-0123456789.") != std::string::npos) {
        return std::nullopt;
    }
    std::size_t used = 0;
    double value = 0;
    try {
        // Text made of permitted characters can still be no number: a lone "+" or "." makes stod
        // throw, and that too becomes an empty result, so callers have one failure to handle.
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // stod stops at the first character it cannot use, so the whole text must have been consumed:
    // "1.2.3" is read as 1.2 with 3 of 5 characters used, and is refused. Both bounds are
    // themselves allowed.
    if (used != text.size() || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// The folder of --gotek or --greaseweazle: never an empty name, which an unset variable gives
// ("--gotek \"$STICK\"") and which would write no floppy at all.
std::filesystem::path floppyfolder(const std::string& value, const char* option) {
    if (value.empty()) {
        throw UsageError(std::string(option) + " takes a folder, not an empty name");
    }
    return zav::utf8path(value);
}

// What one recording alone may be asked: an album says what to use instead.
void checkalbum(const Options& options) {
    // 0 is the default and means every disk, so anything else shows that --disk was given.
    if (options.disk != 0) {
        throw UsageError("--disk picks a disk of one recording; an album writes every disk of "
                         "each (convert the one recording for a single disk)");
    }
    // No flag records that --name was given; a name that differs from the default shows it.
    if (options.name != zav::DEFAULT_TRACK_NAME) {
        throw UsageError("--name names one recording; an album's names come from the tags, "
                         "shaped with --names");
    }
    if (options.part.start || options.part.end) {
        throw UsageError("--start and --end cut one recording: not with an album");
    }
}

} // namespace

Options parseoptions(int argc, char* argv[]) {
    Options options;
    // In the short list a colon marks a letter that takes a value, so -i takes none. The reader
    // also receives options itself: the switch below has no case for 'q', 'h' or 'V', yet
    // options.help and options.version are read after the loop.
    zav::OptionReader reader(argc, argv, "d:n:t:r:o:R:i", LONG_OPTIONS, options);
    // Cases that take a value assign it, so the last of a repeated option counts: --gain 3 --gain
    // 6 leaves 6. Each value is still checked, and a bad one stops the run even if a later one
    // would replace it.
    while (const std::optional<int> code = reader.next()) {
        const std::string value = reader.value();
        switch (*code) {
        case 'd': {
            const auto disk = zav::decimalnumber(value, 0, LAST_DISK);
            // 0 needs its own test, because in options.disk it would silently mean every disk.
            if (!disk || *disk == 0) {
                throw UsageError("--disk takes a disk number from 1 to " +
                                 std::to_string(LAST_DISK) + ", not \"" + value + "\"");
            }
            options.disk = static_cast<int>(*disk);
            break;
        }
        case 'n':
            checkfield(value, zav::TRACK_NAME_BYTES, "the track name");
            options.name = value;
            break;
        case 't':
            checkfield(value, zav::TIME_BYTES, "the time text");
            options.time = value;
            break;
        case 'r':
            // The number is only checked here and kept as the text typed, since it goes into the
            // header as text. It does not resample anything, which is why 0 is allowed while
            // --resample has a lower limit.
            if (!zav::decimalnumber(value, 0, LARGEST_RATE)) {
                throw UsageError("--rate takes a number from 0 to " + std::to_string(LARGEST_RATE) +
                                 ", not \"" + value + "\"");
            }
            options.rate = value;
            break;
        case 'o':
            options.output = zav::utf8path(value);
            break;
        case 'R': {
            const auto rate = zav::decimalnumber(value, 0, LARGEST_RATE);
            // The lower limit is tested apart from the parsing, but both failures share one
            // message: 3999 and "fast" are refused alike, 4000 passes.
            if (!rate || *rate < SMALLEST_TARGET_RATE) {
                throw UsageError("--resample takes a rate from " +
                                 std::to_string(SMALLEST_TARGET_RATE) + " to " +
                                 std::to_string(LARGEST_RATE) + " Hz, not \"" + value + "\"");
            }
            options.resample = static_cast<int>(*rate);
            break;
        }
        case NO_DITHER_OPTION:
            options.dither = false;
            break;
        case NORMALIZE_OPTION:
            options.normalize = true;
            break;
        case GAIN_OPTION: {
            // The number may be negative and have a fraction, so it goes through decimalwithin.
            // The message below spells out -48 and 48, so it has to follow LARGEST_GAIN_DB if that
            // changes.
            const std::optional<double> gain =
                decimalwithin(value, -LARGEST_GAIN_DB, LARGEST_GAIN_DB);
            if (!gain) {
                throw UsageError("--gain takes decibels from -48 to 48, such as 6 or -3.5, not \"" +
                                 value + "\"");
            }
            options.gaindb = *gain;
            break;
        }
        case HIGHPASS_OPTION: {
            // The value is optional: plain --highpass arrives with an empty value and takes the
            // default corner, while --highpass=40 is parsed and must lie within the limits.
            const auto corner =
                value.empty() ? DEFAULT_HIGHPASS
                              : zav::decimalnumber(value, SMALLEST_HIGHPASS, LARGEST_HIGHPASS);
            if (!corner) {
                throw UsageError("--highpass takes a corner from 1 to " +
                                 std::to_string(LARGEST_HIGHPASS) +
                                 " Hz, as in --highpass=40, not \"" + value + "\"");
            }
            options.sound.highpass = static_cast<int>(*corner);
            break;
        }
        case LOUDNESS_OPTION:
        case ALBUM_LOUDNESS_OPTION: {
            // Both options take the same range and differ only in the field they set. Whether they
            // clash with each other or with a gain is decided after the loop, when all options are
            // known.
            const std::optional<double> target =
                decimalwithin(value, QUIETEST_LOUDNESS, LOUDEST_LOUDNESS);
            const bool album = *code == ALBUM_LOUDNESS_OPTION;
            if (!target) {
                throw UsageError(std::string(album ? "--album-loudness" : "--loudness") +
                                 " takes a target from -60 to 0 LUFS, such as -16, not \"" + value +
                                 "\"");
            }
            (album ? options.albumloudness : options.loudness) = *target;
            break;
        }
        case NAMES_OPTION:
            // Checked at once, so that a misspelt field is reported before any recording has been
            // converted.
            if (!zav::validpattern(value)) {
                throw UsageError("--names takes a pattern of {n}, {artist}, {title}, {album} and "
                                 "{file}, not \"" +
                                 value + "\"");
            }
            options.names = value;
            break;
        case FILL_OPTION:
            options.fill = true;
            break;
        case GOTEK_OPTION:
            options.gotek = floppyfolder(value, "--gotek");
            break;
        case GOTEK_INDEX_OPTION:
            options.gotekindex = true;
            break;
        case GREASEWEAZLE_OPTION:
            options.greaseweazle = floppyfolder(value, "--greaseweazle");
            break;
        case REPLACE_OPTION:
            options.replace = true;
            break;
        case FADE_OPTION: {
            // 0 is a valid answer and means no fade. It also leaves fadeeightbit false, so --fade
            // 0 gives an 8-bit wave no reason to be converted.
            const auto fade = zav::decimalnumber(value, 0, zav::audioimport::LONGEST_FADE_MS);
            if (!fade) {
                throw UsageError("--fade takes milliseconds from 0 to " +
                                 std::to_string(zav::audioimport::LONGEST_FADE_MS) +
                                 ", such as 5 (0 for none), not \"" + value + "\"");
            }
            options.sound.fade = static_cast<int>(*fade);
            // Asked for by name, it fades an 8-bit wave too, which is otherwise taken as it
            // stands.
            options.sound.fadeeightbit = *fade > 0;
            break;
        }
        case START_OPTION:
        case END_OPTION: {
            // Both ends share this case; 1:30 and 90 give the same time. Start is not compared
            // with end here, nor with the recording's length, which is not known yet. A part that
            // cannot be had comes back later as the road's refusal.
            const std::optional<double> time = zav::parseclock(value);
            const char* name = *code == START_OPTION ? "--start" : "--end";
            if (!time) {
                throw UsageError(
                    std::string(name) +
                    " takes a time in seconds, mm:ss or mm:ss.fff, such as 90, 1:30 or "
                    "01:30.250, not \"" +
                    value + "\"");
            }
            (*code == START_OPTION ? options.part.start : options.part.end) = *time;
            break;
        }
        case FIT_OPTION: {
            // The range starts at 1, as no rate fits a recording into 0 disks.
            const auto disks = zav::decimalnumber(value, 1, MOST_FIT_DISKS);
            if (!disks) {
                throw UsageError("--fit takes a number of disks from 1 to " +
                                 std::to_string(MOST_FIT_DISKS) + ", not \"" + value + "\"");
            }
            options.part.fit = static_cast<int>(*disks);
            break;
        }
        case MAX_RATE_OPTION: {
            // The same limits as for --resample, since the rate chosen below this ceiling is one
            // to resample to.
            const auto rate = zav::decimalnumber(value, SMALLEST_TARGET_RATE, LARGEST_RATE);
            if (!rate) {
                throw UsageError("--max-rate takes a rate from " +
                                 std::to_string(SMALLEST_TARGET_RATE) + " to " +
                                 std::to_string(LARGEST_RATE) + " Hz, not \"" + value + "\"");
            }
            options.part.maxrate = static_cast<int>(*rate);
            break;
        }
        case TRIM_SILENCE_OPTION: {
            // As with --highpass, an empty value selects the default level. A level of one's own
            // is negative and must follow an equals sign, as in --trim-silence=-60. The message
            // repeats the limits as plain numbers.
            const std::optional<double> level =
                value.empty() ? DEFAULT_TRIM : decimalwithin(value, QUIETEST_TRIM, LOUDEST_TRIM);
            if (!level) {
                throw UsageError("--trim-silence takes a level from -120 to 0 dBFS, as in "
                                 "--trim-silence=-60, not \"" +
                                 value + "\"");
            }
            options.part.trimsilence = *level;
            break;
        }
        case DRY_RUN_OPTION:
            options.dryrun = true;
            break;
        case COMPRESS_OPTION:
            options.sound.compress = true;
            break;
        case NOISE_SHAPE_OPTION:
            options.sound.noiseshape = true;
            break;
        case TRD_OPTION:
            options.images.trd = true;
            break;
        case SCL_OPTION:
            options.images.scl = true;
            break;
        case 'i':
            options.info = true;
            break;
        // A code without a case of its own is passed over here, not refused.
        default:
            break;
        }
    }
    // Leaves before the rules below, so that --help works without a recording and beside options
    // that do not go together. A malformed value read in the loop has still been refused by then.
    if (options.help || options.version) {
        return options;
    }
    if (options.part.fit && options.resample) {
        throw UsageError("--fit chooses the rate itself: not with --resample");
    }
    // A ceiling has meaning only where the program picks the rate. With a rate set by --resample
    // or by default there is nothing to limit, so the option is refused rather than ignored.
    if (options.part.maxrate && !options.part.fit && !options.fill) {
        throw UsageError("--max-rate goes with --fit or --fill");
    }
    // Without a folder for floppies there is nothing to clear. The refusal also tells a user who
    // expected --replace to overwrite the result folder what it is for.
    if (options.replace && !options.floppies()) {
        throw UsageError("--replace removes an earlier set of floppies from the folder of "
                         "--gotek or --greaseweazle DIR");
    }
    if (options.gotekindex && options.gotek.empty()) {
        throw UsageError("--gotek-index names the images of --gotek DIR");
    }
    // --fill with --resample is not refused: there the given rate sets the number of disks to stay
    // within, as roadrequest arranges. --fit sets that number directly, so the two would compete.
    if (options.fill && options.part.fit) {
        throw UsageError("--fill and --fit both choose the rate: one of them");
    }
    // A gain of 0 is the default and changes nothing, so --loudness -16 --gain 0 passes.
    if (options.loudness && (options.normalize || options.gaindb != 0)) {
        throw UsageError("--loudness sets the level itself: not with --normalize or --gain");
    }
    // This rule also holds for a single recording. It has to come before the target is moved to
    // options.loudness further down, where a value from --loudness would otherwise be overwritten.
    if (options.albumloudness && (options.loudness || options.normalize || options.gaindb != 0)) {
        throw UsageError(
            "--album-loudness sets the level itself: not with --loudness, --normalize or --gain");
    }
    // Asked for only after the loop has read every option, when the operands are known to start
    // here. The local name hides the global optind of getopt.
    const int optind = reader.firstoperand();
    if (optind == argc) {
        throw UsageError("no wave given");
    }
    // Looks for a value that was split from its option by a space. In "--highpass 40 song.wav" the
    // 40 arrives as an operand, and the message shows it as --highpass=40. With a single operand
    // the test is skipped: it is then the only recording there is, whatever it looks like.
    for (int i = optind; i < argc && optind + 1 < argc; ++i) {
        if (const auto written = reader.value_written_apart(argv[i])) {
            throw UsageError("\"" + std::string(argv[i]) +
                             "\" was taken as a recording: a value of " +
                             written->substr(0, written->find('=')) + " is written " + *written);
        }
    }
    for (int i = optind; i < argc; ++i) {
        options.recordings.push_back(zav::utf8path(argv[i]));
    }
    // The list cannot be empty here, as a line without operands was refused above. For a single
    // recording this is the one that convertdisks reads.
    options.wave = options.recordings.front();
    // The answer depends on the operands, not on an option, so the rules for albums can be applied
    // only now.
    options.album = zav::makesalbum(options.recordings);
    if (options.album) {
        checkalbum(options);
    } else if (options.albumloudness) {
        // For a single recording the album's loudness is its own, so the target goes where
        // roadrequest looks for it. Nothing is lost by the assignment, because giving both targets
        // was refused above, and the reset leaves just one of them set.
        options.loudness = options.albumloudness; // an album of one
        options.albumloudness.reset();
    }
    return options;
}

// One raw string, printed with the line breaks and columns typed here. It must not contain a
// closing parenthesis directly followed by a double quote, which would end it early. Numbers in
// it, such as 4000 to 65535 Hz or the default of -48 dB, are not taken from the constants and have
// to be kept in step by hand.
std::string usagetext() {
    return R"(Usage: zavconv [options] RECORDING...
Converts a recording into ZAV disks: result/disk<N>_1 and result/disk<N>_2, eight Hobeta
files each. An 8-bit mono wave is taken as it is; anything else libsndfile reads (WAV of any
sample format, FLAC, Ogg Vorbis, Opus, MP3...) is mixed down to mono, resampled and quantised
to 8 bits with dither first.

An album: several recordings, a folder (its recordings in natural name order), a playlist
(.m3u, .m3u8) or a cue sheet (.cue, each track a recording). Each recording's disks go into a
folder of its own, result/<NN name>/disk<N>_<H>, named from its tags; a recording that cannot
be read is named and the others written (exit status 1).

  -d, --disk N           convert only disk N (default: every disk of the wave)
  -n, --name TEXT        the track name, up to 32 characters (default "TRACK:")
      --names PATTERN    the track names from the tags: {n} (the position), {artist},
                         {title}, {album}, {file} (default "{n} {artist} - {title}", or
                         "{n} {file}" where there is no title)
  -t, --time TEXT        the time text, up to 11 characters (default "TIME: mm:ss")
  -r, --rate N           the rate written into the header, 0 to 65535 (default: the wave's)
  -R, --resample RATE    convert a recording to this rate, 4000 to 65535 Hz (default 11025;
                         an 8-bit mono wave keeps its own rate)
      --no-dither        quantise to 8 bits without dither
      --normalize        scale the recording so that its highest peak reaches full scale
                         (an 8-bit mono wave is then converted too, at its own rate)
      --gain DB          a fixed gain before quantising, -48 to 48 dB; clipped samples
                         are counted and reported
      --loudness LUFS    bring the recording's integrated loudness (EBU R 128) to LUFS, such
                         as -16, a limiter keeping the peaks below full scale
      --album-loudness LUFS  an album's loudness to LUFS as one programme, one gain for all
                         its recordings, so that their differences stay as they were
      --highpass[=HZ]    take out DC and rumble below HZ (default 30)
      --compress         a compressor (4:1 above -30 dBFS RMS, +15 dB) and a limiter after
                         it: quiet passages rise above the 8-bit floor, nothing clips
      --fade MS          fade an imported recording (or part) in and out over MS
                         milliseconds, so that it starts and ends at the midpoint without a
                         click (default 5; 0 for none; given, it fades an 8-bit wave too)
      --noise-shape      move the quantising noise to where the ear hears it least
                         (each of these converts an 8-bit mono wave too; the order is
                         resampling, high-pass, level, compressor, limiter, noise shaping)
      --start TIME       use the recording from TIME on (seconds, mm:ss or mm:ss.fff)
      --end TIME         use the recording up to TIME
      --trim-silence[=DB]  leave out the start and the end quieter than DB (default -48),
                         keeping 10 ms either side
      --fit N            the highest rate, up to the recording's own, at which it fills at
                         most N disks (an album: one rate, all its recordings together)
      --fill             each recording at the highest rate at which it needs no more
                         disks than at --resample's (11025): the last disk's room goes
                         into the rate
      --max-rate HZ      with --fit or --fill: the highest rate to choose (a player's own
                         ceiling)
      --dry-run          print the plan (length, rate, disks, floppies; an album's totals)
                         and write nothing
  -o, --output DIR       the folder that receives "result" (default: the current folder)
      --trd              also write a TR-DOS disk image per half, result/disk<N>_<H>.trd
      --scl              also write an SCL image per half, result/disk<N>_<H>.scl
      --gotek DIR        every floppy as a TRD image in DIR for a Gotek drive, named so that
                         they sort in playing order ("001 Kino - Gruppa krovi 1a.trd")
      --gotek-index      with --gotek: named DSKA0000.trd, DSKA0001.trd, ... instead, with
                         DSKA-index.txt saying which floppy each is
      --greaseweazle DIR every floppy as an image in DIR, with write-floppies.sh and
                         write-floppies.cmd writing them in playing order with Greaseweazle
      --replace          remove the floppy images of an earlier set from the folder of
                         --gotek or --greaseweazle before writing (refused without it)
  -i, --info             only scan the recording and print what it holds
  -q, --quiet            print nothing but errors
  -h, --help             show this text
  -V, --version          show the version

Exit status: 0 done, 1 a file could not be read or written, 2 a usage error or a recording
that is not accepted.
)";
}

} // namespace zavconv
