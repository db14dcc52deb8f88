/*
 * Turns one recording into numbered disks and gives each kind of failure its exit status. Control
 * runs from convert into convertdisks, which takes the recording down its road, reports the
 * result, checks the disk range and then writes disk by disk. One DiskPrep is shared by all these
 * steps: scan passes it to takeroad first, and borderlevels and writedisks use it afterwards, so
 * that order must stand. The checks for earlier floppies, a refused part and a disk past the end
 * come before the output folder is created. An album branches off to convertalbum right after the
 * floppy check.
 */
#include "zavconv/conversion.h"

#include "zav/audio/albumlist.h"
#include "zav/audio/audioimport.h"
#include "zav/audio/recordingroad.h"
#include "zav/cli/messageout.h"
#include "zav/cli/progressline.h"
#include "zav/format/headertext.h"
#include "zav/format/resultlayout.h"
#include "zav/format/toolarge.h"
#include "zav/format/trackname.h"
#include "zav/system/binaryfile.h"
#include "zav/system/temporaryfolder.h"
#include "zav/write/borderlevels.h"
#include "zav/write/diskprep.h"
#include "zav/write/diskrange.h"
#include "zav/write/diskwriter.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace zavconv {

namespace {

constexpr const char* TEMPORARY_FOLDER_PREFIX = "zavconv-";

} // namespace

zav::RoadRequest roadrequest(const Options& options, const std::filesystem::path& recording) {
    zav::RoadRequest request;
    request.recording = recording;
    request.part = options.part;
    request.resample = options.resample;
    // With --fill the rate of --resample is no longer the rate to convert to but the one whose
    // disk count must not be exceeded. It moves into fillfrom, and resample is cleared so that the
    // road does not get a fixed rate as well. --fill --resample 8000 gives fillfrom 8000; --fill
    // alone gives DEFAULT_RATE.
    if (options.fill) {
        request.part.fillfrom = options.resample.value_or(zav::audioimport::DEFAULT_RATE);
        request.resample.reset();
    }
    request.settings.dither = options.dither;
    request.settings.level = {options.normalize, options.gaindb, options.loudness};
    request.settings.sound = options.sound;
    request.folderprefix = TEMPORARY_FOLDER_PREFIX;
    return request;
}

void saywarnings(const zav::RoadResult& result, const std::filesystem::path& recording,
                 std::ostream& err) {
    for (const zav::Message& warning : result.warnings) {
        err << "zavconv: warning: " << warning << std::endl;
    }
    // Level lines get the recording's path in front here, while the warnings above are printed as
    // they come.
    for (const zav::Message& line : result.levellines) {
        err << "zavconv: warning: " << zav::displaypath(recording) << ": " << line << std::endl;
    }
}

void sayroad(const zav::RoadResult& result, const zav::HeaderTexts& texts, std::ostream& out) {
    for (const zav::Message& line : zav::reportlines(result.scan)) {
        out << line << '\n';
    }
    // Each of these is empty when the road has nothing to say of that step, so a plain 8-bit wave
    // can pass without a line here. The list fixes the order in which the steps are reported.
    for (const std::optional<zav::Message>& line :
         {result.converted, result.loudness, result.trimmed, result.fitted}) {
        if (line) {
            out << *line << '\n';
        }
    }
    for (const zav::Message& line : zav::carriedlines(texts)) {
        out << line << '\n';
    }
}

namespace {

// Takes the one road: the part, the rate, an import or the wave as it stands; says what it warns
// of. Nothing for a part that cannot be had (said).
std::optional<zav::RoadResult> scan(zav::DiskPrep& prep, const Options& options,
                                    std::ostream& err) {
    const zav::RoadRequest request = roadrequest(options, options.wave);
    std::optional<zav::RoadResult> result;
    {
        // The inner scope destroys the progress line before a refusal or a warning goes to the
        // same stream.
        const zav::ProgressLine progress(!options.quiet, err, "Converting");
        result = zav::takeroad(prep, request, {progress.report, nullptr});
    }
    // A refusal comes back as a message inside the result, not as an exception; the empty optional
    // tells convertdisks to return EXIT_USAGE.
    if (result->refused) {
        err << "zavconv: " << *result->refused << std::endl;
        return std::nullopt;
    }
    saywarnings(*result, options.wave, err);
    return result;
}

} // namespace

bool disksinrange(const Options& options, const std::filesystem::path& recording, int total,
                  std::ostream& err) {
    const std::string wave = zav::displaypath(recording);
    // A recording that fills 3 disks refuses --disk 4. One that fills none refuses any --disk,
    // while without --disk it passes here and writedisks reports the missing samples.
    if (options.disk > total) {
        err << "zavconv: --disk " << options.disk << " is past the end: " << wave << " fills "
            << total << (total == 1 ? " disk" : " disks") << std::endl;
        return false;
    }
    // Only a run over every disk can go past LAST_DISK, as parseoptions has already held --disk to
    // it. --info is let through because it writes no header.
    if (!options.info && options.disk == 0 && total > LAST_DISK) {
        err << "zavconv: " << wave << " fills " << total << " disks, but disk headers number only "
            << LAST_DISK << "; convert up to disk " << LAST_DISK << " one at a time with --disk"
            << std::endl;
        return false;
    }
    return true;
}

namespace {

// "Disk 2: result/disk2_1, result/disk2_2, result/disk2_1.trd, ...".
std::string reportline(int disk, const std::vector<std::filesystem::path>& written) {
    std::string line = "Disk " + std::to_string(disk) + ":";
    for (std::size_t i = 0; i < written.size(); ++i) {
        line += (i == 0 ? " " : ", ") + zav::displaypath(written[i]);
    }
    return line;
}

} // namespace

// A time or rate from the options replaces only the text in the header; the samples and the disk
// count still follow the scan.
zav::HeaderTexts headertexts(const Options& options, const std::string& name,
                             const zav::WaveScan& scan) {
    return {name, options.time.value_or(zav::timefieldtext(scan)),
            options.rate.value_or(std::to_string(scan.rate))};
}

// Folders for floppies are filled from TRD images, so those are made even without --trd. The
// change is made to a copy: options.images.trd stays as the user gave it, and handfloppies reads
// it to decide whether the images may be removed.
zav::ImageKinds imagekinds(const Options& options) {
    zav::ImageKinds kinds = options.images;
    kinds.trd = kinds.trd || options.floppies();
    return kinds;
}

void createoutput(const Options& options) {
    // An empty output means the current folder, which needs no creating. A folder that already
    // exists is no error; a real failure becomes an IoError, which convert turns into EXIT_FAILED.
    if (!options.output.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.output, error);
        if (error) {
            throw zav::IoError(zav::Say::CannotCreateFolder, options.output, error.message());
        }
    }
}

int writedisks(zav::DiskPrep& prep, const Options& options, const DiskRun& run, std::ostream& out,
               std::ostream& err) {
    const zav::WaveScan& scan = run.scan;
    const zav::HeaderTexts& texts = run.texts;
    zav::DiskWriter writer(run.resultdir, imagekinds(options));
    // Disk 0 stands for every disk: with a total of 3 the range is 1 to 3, while --disk 2 gives 2
    // to 2. A total of 0 gives 1 to 0, an empty range, which the check after the writing reports.
    const int first = options.disk == 0 ? 1 : options.disk;
    const int last = options.disk == 0 ? scan.disktotal : options.disk;
    const std::optional<int> shortof =
        zav::writediskrange(prep, texts, writer, first, last,
                            [&](int disk, const std::vector<std::filesystem::path>& written) {
                                if (!options.quiet) {
                                    out << reportline(disk, written) << std::endl;
                                }
                            });
    // A value here is the number of the disk for which the recording ran out of samples, though
    // the scan had counted on them.
    if (shortof) {
        err << "zavconv: " << zav::Message{zav::Say::ErrorReadingFile} << " "
            << zav::displaypath(run.recording) << " ends before disk " << *shortof << std::endl;
        return EXIT_FAILED;
    }
    if (scan.disktotal == 0) {
        // Nothing to carry is no success: a script that goes on to write floppies must know.
        err << "zavconv: " << zav::Message{zav::Say::WaveHoldsNoSamples, {zav::File{run.recording}}}
            << std::endl;
        return EXIT_USAGE;
    }
    return EXIT_OK;
}

namespace {

int convertdisks(zav::DiskPrep& prep, const Options& options, std::ostream& out,
                 std::ostream& err) {
    zav::BinaryFile(options.wave, zav::BinaryFile::Mode::Read).close(); // there, and readable?
    const std::optional<zav::RoadResult> scanned = scan(prep, options, err);
    if (!scanned) {
        return EXIT_USAGE;
    }
    // One recording named from its tags too, where a pattern asks for it.
    const std::string name =
        options.names ? zav::trackname(*options.names, {},
                                       zav::entrytags(zav::AlbumEntry{options.wave, {}, {}, false}),
                                       options.wave)
                      : options.name;
    const zav::HeaderTexts texts = headertexts(options, name, scanned->scan);
    if (!options.quiet) {
        sayroad(*scanned, texts, out);
    }
    // Checked after the report, so a user whose disk number is refused has already been shown what
    // the recording holds.
    if (!disksinrange(options, options.wave, scanned->scan.disktotal, err)) {
        return EXIT_USAGE;
    }
    if (options.dryrun && !options.quiet) {
        for (const zav::Message& line : zav::borderlevels(prep, scanned->scan.rate)) {
            out << line << '\n';
        }
        // Each disk has two halves and each half is one floppy, so 3 disks are announced as 6
        // floppies.
        const int disks = scanned->scan.disktotal;
        out << "Floppies: " << 2 * disks << " (two a disk); nothing written (--dry-run)\n";
    }
    // Both options leave here, before the first folder or file of the result is created.
    if (options.info || options.dryrun) {
        return EXIT_OK;
    }
    createoutput(options);
    const std::filesystem::path resultdir = options.output / zav::RESULT_FOLDER;
    const int written =
        writedisks(prep, options, {scanned->scan, texts, resultdir, options.wave}, out, err);
    // Floppies are handed on only when every disk asked for was written. After a failed run the
    // folders of --gotek and --greaseweazle, with any earlier set that --replace would remove,
    // stay untouched.
    if (written == EXIT_OK && options.floppies()) {
        std::vector<zav::Floppy> floppies;
        // The same range as in writedisks; the two must agree, or floppies would be listed for
        // images that were not made.
        const int first = options.disk == 0 ? 1 : options.disk;
        const int last = options.disk == 0 ? scanned->scan.disktotal : options.disk;
        // The floppies are named as the disks are, or for the file where no name was given.
        const std::string floppyname =
            name == zav::DEFAULT_TRACK_NAME ? zav::displaypath(options.wave.stem()) : name;
        zav::addfloppies(floppies, resultdir, zav::filesafe(floppyname), first, last);
        handfloppies(options, floppies, out);
    }
    return written;
}

} // namespace

int convert(const Options& options, std::ostream& out, std::ostream& err) {
    try {
        // Asked before any scanning, so that a long conversion is not spent on a folder that would
        // refuse its floppies.
        if (!floppyfolders_free(options, err)) {
            return EXIT_USAGE;
        }
        if (options.album) {
            return convertalbum(options, out, err);
        }
        auto prep = std::make_unique<zav::DiskPrep>(); // one disk's sample block, for any length
        return convertdisks(*prep, options, out, err);
    } catch (const zav::IoError& error) {
        err << "zavconv: " << error.what() << std::endl;
        return EXIT_FAILED;
    } catch (const zav::audioimport::DamagedError& error) {
        err << "zavconv: " << error.what() << std::endl;
        return EXIT_FAILED;
    } catch (const zav::audioimport::UnreadableError& error) {
        // A recording that is not accepted counts as a usage error, unlike a damaged one above,
        // which counts as a failed read. Scripts can tell the two by the exit status.
        err << "zavconv: " << error.what() << std::endl;
        return EXIT_USAGE;
    } catch (const zav::TooLargeError& error) {
        // The path is put in front here, which the other handlers do not do.
        err << "zavconv: " << zav::displaypath(options.wave) << ": " << error.what() << std::endl;
        return EXIT_USAGE;
    }
}

} // namespace zavconv
