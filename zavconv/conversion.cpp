#include "zavconv/conversion.h"

#include "zav/audioimport.h"
#include "zav/binaryfile.h"
#include "zav/console.h"
#include "zav/diskimages.h"
#include "zav/diskprep.h"
#include "zav/headertext.h"
#include "zav/progressline.h"
#include "zav/recordingload.h"
#include "zav/resultlayout.h"
#include "zav/splitfolders.h"
#include "zav/systemtexts.h"
#include "zav/temporaryfolder.h"
#include "zav/toolarge.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

namespace zavconv {

namespace {

constexpr const char* TEMPORARY_FOLDER_PREFIX = "zavconv-";

// The buffers of one conversion, made once whatever the wave's length.
struct Workspace {
    explicit Workspace(zav::ImageKinds kinds) : images(kinds) {}
    zav::DiskPrep prep;
    zav::Splitter splitter;
    zav::DiskImages images;
    std::unique_ptr<zav::BinaryFile> wave; // open while disks are copied from it
};

// Whether the Hobeta files of disk can be copied from the wave as it lies: a whole disk of
// samples that the wave still holds, and no images, which need the bytes in memory. The last
// disk of a wave, padded with its last sample, goes through databuf as the window's Save does.
bool copiesfromwave(Workspace& work, const Options& options, int disk) {
    if (options.images.any()) {
        return false;
    }
    const std::int64_t start = std::int64_t{disk - 1} * zav::DISK_BYTES;
    if (work.prep.wavelen() - start < zav::DISK_BYTES) {
        return false;
    }
    if (!work.wave) {
        work.wave =
            std::make_unique<zav::BinaryFile>(work.prep.wavepath(), zav::BinaryFile::Mode::Read);
    }
    return work.wave->size() >=
           static_cast<std::uint64_t>(work.prep.waveofs() + start + zav::DISK_BYTES);
}

// Writes one disk, its samples from databuf or, when fromwave, copied from the wave; returns the
// report line.
std::string writedisk(Workspace& work, const Options& options, const zav::ZavHeader& header,
                      int disk, bool fromwave) {
    std::size_t consumed = 0;
    const auto readsamples = [&](std::uint8_t* buffer, std::size_t count) {
        std::memcpy(buffer, work.prep.databuf().data() + consumed, count);
        consumed += count;
    };
    const auto locate = [&](std::size_t count) -> std::optional<zav::FileRange> {
        const zav::FileRange range{work.wave.get(),
                                   static_cast<std::uint64_t>(work.prep.waveofs()) +
                                       std::uint64_t(disk - 1) * zav::DISK_BYTES + consumed};
        consumed += count;
        return range;
    };
    const std::filesystem::path resultdir = options.output / zav::RESULT_FOLDER;
    zav::SplitFolders output(resultdir, options.images.any() ? &work.images : nullptr);
    if (fromwave) {
        work.splitter.writedisk(header, readsamples, output, locate);
    } else {
        work.splitter.writedisk(header, readsamples, output);
    }

    std::string line = "Disk " + std::to_string(disk) + ":";
    for (int half = 1; half <= zav::HALVES; ++half) {
        line += (half > 1 ? ", " : " ") + zav::displaypath(zav::halffolder(resultdir, disk, half));
    }
    for (const std::filesystem::path& image : work.images.save(resultdir, disk)) {
        line += ", " + zav::displaypath(image);
    }
    return line;
}

struct Scanned {
    zav::WaveScan scan;
    std::string converted; // what the recording was converted from; empty for none
    std::unique_ptr<zav::TemporaryFolder> imported; // the converted wave's, for an import
};

// Scans the wave as it stands or imports it first, as the one road decides: an 8-bit mono wave
// keeps its rate without --resample, anything else becomes 11,025 Hz. Raises UnreadableError
// with libsndfile's reason for a file neither the scan nor libsndfile takes.
std::optional<Scanned> scan(Workspace& work, const Options& options, std::ostream& err) {
    zav::RateChoice rates;
    rates.forced = options.resample;
    rates.wanted = zav::audioimport::DEFAULT_RATE;
    rates.eightbitkeepsrate = true;
    const zav::RecordingPlan plan = zav::planrecording(work.prep, options.wave, rates);
    switch (plan.route) {
    case zav::RecordingPlan::Route::AsItStands:
        if (plan.missingbytes > 0) {
            err << "zavconv: warning: " << plan.missingline(options.wave) << std::endl;
        }
        return Scanned{plan.scanned.scan, {}, nullptr};
    case zav::RecordingPlan::Route::Refused:
        throw zav::audioimport::UnreadableError(plan.reason);
    case zav::RecordingPlan::Route::Import:
        break;
    }
    auto folder = std::make_unique<zav::TemporaryFolder>(TEMPORARY_FOLDER_PREFIX);
    const std::filesystem::path wave = folder->file(zav::IMPORTED_WAVE);
    zav::audioimport::Settings settings;
    settings.dither = options.dither;
    {
        const zav::ProgressLine progress(!options.quiet, err, "Converting");
        settings.progress = progress.report;
        zav::importrecording(options.wave, plan, settings, wave);
    }
    const zav::DiskPrep::Loaded loaded = work.prep.loadwave(wave);
    if (loaded.outcome != zav::DiskPrep::Outcome::Accepted) {
        err << "zavconv: " << zav::displaypath(options.wave) << ": " << zav::INCORRECT_WAVE
            << std::endl;
        return std::nullopt;
    }
    return Scanned{loaded.scan, plan.conversionline(), std::move(folder)};
}

// Whether the disks asked for can be written; says why not.
bool disksinrange(const Options& options, int total, std::ostream& err) {
    const std::string wave = zav::displaypath(options.wave);
    if (options.disk > total) {
        err << "zavconv: --disk " << options.disk << " is past the end: " << wave << " fills "
            << total << (total == 1 ? " disk" : " disks") << std::endl;
        return false;
    }
    if (!options.info && options.disk == 0 && total > LAST_DISK) {
        err << "zavconv: " << wave << " fills " << total << " disks, but disk headers number only "
            << LAST_DISK << "; convert up to disk " << LAST_DISK << " one at a time with --disk"
            << std::endl;
        return false;
    }
    return true;
}

// Writes the disks asked for, one at a time through the workspace's buffers.
int writedisks(Workspace& work, const Options& options, const zav::WaveScan& scan,
               std::ostream& out, std::ostream& err) {
    if (!options.output.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.output, error);
        if (error) {
            throw zav::IoError("create folder", options.output, error.message());
        }
    }
    const zav::HeaderTexts texts{options.name, options.time.value_or(zav::timefieldtext(scan)),
                                 options.rate.value_or(std::to_string(scan.rate))};
    // The wave is let go before its temporary folder is removed (an open file stays on Windows).
    struct LetGoOfWave {
        Workspace& work;
        ~LetGoOfWave() { work.wave.reset(); }
    } letgo{work};
    const int first = options.disk == 0 ? 1 : options.disk;
    const int last = options.disk == 0 ? scan.disktotal : options.disk;
    for (int disk = first; disk <= last; ++disk) {
        const bool fromwave = copiesfromwave(work, options, disk);
        if (!fromwave && !work.prep.readdisk(disk)) {
            err << "zavconv: " << zav::ERROR_READING_FILE << " " << zav::displaypath(options.wave)
                << " ends before disk " << disk << std::endl;
            return EXIT_IO_FAILURE;
        }
        const zav::ZavHeader header = zav::makezavheader(texts, disk, work.prep.trackplan());
        const std::string line = writedisk(work, options, header, disk, fromwave);
        if (!options.quiet) {
            out << line << std::endl;
        }
    }
    if (scan.disktotal == 0 && !options.quiet) {
        out << "The wave holds no samples: no disk written." << std::endl;
    }
    return EXIT_OK;
}

int convertdisks(Workspace& work, const Options& options, std::ostream& out, std::ostream& err) {
    zav::BinaryFile(options.wave, zav::BinaryFile::Mode::Read).close(); // there, and readable?
    const std::optional<Scanned> scanned = scan(work, options, err);
    if (!scanned) {
        return EXIT_USAGE;
    }
    if (!options.quiet) {
        for (const std::string& line : zav::reportlines(scanned->scan)) {
            out << line << '\n';
        }
        if (!scanned->converted.empty()) {
            out << scanned->converted << '\n';
        }
    }
    if (!disksinrange(options, scanned->scan.disktotal, err)) {
        return EXIT_USAGE;
    }
    if (options.info) {
        return EXIT_OK;
    }
    return writedisks(work, options, scanned->scan, out, err);
}

} // namespace

int convert(const Options& options, std::ostream& out, std::ostream& err) {
    auto work = std::make_unique<Workspace>(options.images);
    try {
        return convertdisks(*work, options, out, err);
    } catch (const zav::IoError& error) {
        err << "zavconv: " << error.what() << std::endl;
        return EXIT_IO_FAILURE;
    } catch (const zav::audioimport::DamagedError& error) {
        err << "zavconv: " << error.what() << std::endl;
        return EXIT_IO_FAILURE;
    } catch (const zav::audioimport::UnreadableError& error) {
        err << "zavconv: " << error.what() << std::endl;
        return EXIT_USAGE;
    } catch (const zav::TooLargeError& error) {
        err << "zavconv: " << zav::displaypath(options.wave) << ": " << error.what() << std::endl;
        return EXIT_USAGE;
    }
}

} // namespace zavconv
