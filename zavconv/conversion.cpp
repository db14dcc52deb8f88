#include "zavconv/conversion.h"

#include "zav/audioimport.h"
#include "zav/binaryfile.h"
#include "zav/diskimages.h"
#include "zav/diskprep.h"
#include "zav/headertext.h"
#include "zav/interruptcleanup.h"
#include "zav/splitter.h"
#include "zav/uniquefile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zavconv {

namespace {

// The buffers of one conversion, made once whatever the wave's length.
struct Workspace {
    explicit Workspace(zav::ImageKinds kinds) : images(kinds) {}
    zav::DiskPrep prep;
    zav::Splitter splitter;
    zav::DiskImages images;
};

// Writes one disk whose samples are in databuf; returns the report line.
std::string writedisk(Workspace& work, const Options& options, const zav::ZavHeader& header,
                      int disk) {
    std::size_t consumed = 0;
    const auto readsamples = [&](std::uint8_t* buffer, std::size_t count) {
        std::memcpy(buffer, work.prep.databuf->data() + consumed, count);
        consumed += count;
    };
    work.images.start(disk);
    const std::filesystem::path resultdir = options.output / zav::RESULT_FOLDER;
    work.splitter.writedisk(resultdir, header, readsamples, work.images.sink());

    std::string line = "Disk " + std::to_string(disk) + ":";
    for (int half = 1; half <= zav::HALVES; ++half) {
        line += (half > 1 ? ", " : " ") + zav::displaypath(zav::halffolder(resultdir, disk, half));
    }
    for (const std::filesystem::path& image : work.images.save(resultdir, disk)) {
        line += ", " + zav::displaypath(image);
    }
    return line;
}

// The folder of the system's temporary files, as TMPDIR (or the platform) names it.
std::filesystem::path temporaryfolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        // The library names no folder in its error: the first variable set is the one it took.
        std::string named = "the temporary folder";
        for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
            if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
                named = value;
                break;
            }
        }
        throw zav::IoError("create a temporary file in", named, error.message());
    }
    return folder;
}

// A wave in a new folder of its own among the temporary files, removed with the folder when done
// with, or when the program is interrupted.
class TemporaryWave {
public:
    TemporaryWave()
        : folder_(zav::createuniquefolder(temporaryfolder(), "zavconv-")),
          wave_(folder_ / "imported.wav"), folderremoved_(folder_), waveremoved_(wave_) {}
    ~TemporaryWave() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TemporaryWave(const TemporaryWave&) = delete;
    TemporaryWave& operator=(const TemporaryWave&) = delete;
    const std::filesystem::path& path() const { return wave_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path wave_;
    zav::RemovedOnInterrupt folderremoved_;
    zav::RemovedOnInterrupt waveremoved_;
};

struct Scanned {
    zav::WaveScan scan;
    std::string converted; // what the recording was converted from; empty for none
    std::unique_ptr<TemporaryWave> imported; // the converted wave, where there is one
};

// Scans the wave, importing the recording first where it is not an 8-bit mono wave the scan
// accepts as it stands.
std::optional<Scanned> scan(Workspace& work, const Options& options, std::ostream& err) {
    const zav::audioimport::Source source = zav::audioimport::probe(options.wave);
    const bool samerate = !options.resample || *options.resample == source.rate;
    if (source.unsigned8 && samerate) {
        const zav::DiskPrep::Loaded loaded = work.prep.loadwave(options.wave);
        if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
            return Scanned{loaded.scan, {}, nullptr};
        }
    }
    // An 8-bit mono wave keeps its rate; anything else gets the default unless one is asked for.
    const int rate =
        options.resample.value_or(source.unsigned8 && zav::audioimport::fitsheader(source.rate)
                                      ? source.rate
                                      : zav::audioimport::DEFAULT_RATE);
    zav::audioimport::Settings settings;
    settings.rate = rate;
    settings.dither = options.dither;
    bool shown = false;
    if (!options.quiet && isatty(STDERR_FILENO)) {
        settings.progress = [&err, &shown](int percent) {
            err << "\rConverting: " << percent << "%" << std::flush;
            shown = true;
        };
    }
    auto imported = std::make_unique<TemporaryWave>();
    const auto clearprogress = [&err, &shown] {
        if (shown) {
            err << "\r                  \r" << std::flush;
        }
    };
    try {
        zav::audioimport::importaudio(options.wave, source, settings, imported->path());
    } catch (...) {
        clearprogress();
        throw;
    }
    clearprogress();
    const zav::DiskPrep::Loaded loaded = work.prep.loadwave(imported->path());
    if (loaded.outcome != zav::DiskPrep::Outcome::Accepted) {
        err << "zavconv: " << zav::displaypath(options.wave) << ": Incorrect wave file!"
            << std::endl;
        return std::nullopt;
    }
    return Scanned{loaded.scan, zav::audioimport::conversiontext(source, rate),
                   std::move(imported)};
}

int convertdisks(Workspace& work, const Options& options, std::ostream& out, std::ostream& err) {
    const std::string wave = zav::displaypath(options.wave);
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
    const int total = scanned->scan.disktotal;
    if (options.disk > total) {
        err << "zavconv: --disk " << options.disk << " is past the end: " << wave << " fills "
            << total << (total == 1 ? " disk" : " disks") << std::endl;
        return EXIT_USAGE;
    }
    if (options.info) {
        return EXIT_OK;
    }
    if (options.disk == 0 && total > LAST_DISK) {
        err << "zavconv: " << wave << " fills " << total << " disks, but disk headers number only "
            << LAST_DISK << "; convert up to disk " << LAST_DISK << " one at a time with --disk"
            << std::endl;
        return EXIT_USAGE;
    }

    if (!options.output.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.output, error);
        if (error) {
            throw zav::IoError("create folder", options.output, error.message());
        }
    }
    const zav::HeaderTexts texts{options.name,
                                 options.time.value_or(zav::timefieldtext(scanned->scan)),
                                 options.rate.value_or(std::to_string(scanned->scan.rate))};
    const int first = options.disk == 0 ? 1 : options.disk;
    const int last = options.disk == 0 ? total : options.disk;
    for (int disk = first; disk <= last; ++disk) {
        if (!work.prep.readdisk(disk)) {
            err << "zavconv: Error reading file! " << wave << " ends before disk " << disk
                << std::endl;
            return EXIT_IO_FAILURE;
        }
        const zav::ZavHeader header = zav::makezavheader(texts, disk, work.prep.trackplan);
        const std::string line = writedisk(work, options, header, disk);
        if (!options.quiet) {
            out << line << std::endl;
        }
    }
    if (total == 0 && !options.quiet) {
        out << "The wave holds no samples: no disk written." << std::endl;
    }
    return EXIT_OK;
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
    } catch (const std::length_error& error) {
        err << "zavconv: " << zav::displaypath(options.wave) << ": " << error.what() << std::endl;
        return EXIT_USAGE;
    }
}

} // namespace zavconv
