// An album: each recording down its own road into a folder of its own under result, two at a
// time; what each says is printed in playing order, and a recording that fails is named at the
// end while the others are written.
#include "zav/audio/albumlist.h"
#include "zav/audio/albumloudness.h"
#include "zav/audio/recordingroad.h"
#include "zav/cli/messageout.h"
#include "zav/cli/progressline.h"
#include "zav/format/clocktime.h"
#include "zav/format/headertext.h"
#include "zav/format/resultlayout.h"
#include "zav/format/textencoding.h"
#include "zav/format/trackname.h"
#include "zav/system/ioerror.h"
#include "zav/system/twoatatime.h"
#include "zav/write/borderlevels.h"
#include "zav/write/diskprep.h"
#include "zavconv/conversion.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <system_error>

namespace zavconv {

namespace {

// One recording of the album through every stage of convertalbum. Once failed is set, eachtrack
// passes the recording over, so the first reason stands for the stages that follow.
struct Track {
    zav::AlbumEntry entry;
    zav::TrackNumber number;
    std::string name;
    std::string folder;
    zav::RoadRequest request;
    // Filled by planroad and used again by finishroad, so it lives from planning to writing. It is
    // held by pointer so that it can be dropped as soon as its recording is done.
    std::unique_ptr<zav::DiskPrep> prep = std::make_unique<zav::DiskPrep>();
    zav::RoadPlan planned;
    std::optional<zav::Message> failed; // why it is not written
    std::vector<zav::Message> lines;    // said before its scan: the album's loudness for it
};

// What the recordings said, printed in playing order as each is done.
class InOrder {
public:
    // One slot for each recording is made at the start, so a result can be stored by its index
    // whichever recording ends first.
    InOrder(std::size_t count, std::ostream& out, std::ostream& err)
        : said_(count), out_(out), err_(err) {}
    // Stores one recording's output, then prints the unbroken run of finished ones from next_ on.
    // If recording 1 ends before recording 0, done(1) prints nothing; done(0) then prints both and
    // leaves next_ at 2.
    void done(std::size_t index, const std::string& out, const std::string& err) {
        // Two recordings may end at the same moment. The lock covers the printing as well as the
        // storing, so their texts cannot mix on the streams.
        const std::lock_guard lock(lock_);
        said_[index] = {out, err, true};
        for (; next_ < said_.size() && said_[next_].done; ++next_) {
            out_ << said_[next_].out << std::flush;
            err_ << said_[next_].err << std::flush;
        }
    }

private:
    struct Said {
        std::string out;
        std::string err;
        bool done = false;
    };
    std::vector<Said> said_;
    // The first recording not yet printed; those before it have been.
    std::size_t next_ = 0;
    std::ostream& out_;
    std::ostream& err_;
    std::mutex lock_;
};

// One percentage for the recordings going at once.
class AlbumProgress {
public:
    // The line is kept by reference, so it must outlive this object.
    AlbumProgress(const zav::ProgressLine& line, std::size_t count)
        : line_(line), done_(count, 0) {}
    // The callback for one recording, or an empty function when the line reports nothing. The
    // callback holds this object's address, so it must not be called after the object is gone.
    std::function<void(int)> of(std::size_t index) {
        if (!line_.report) {
            return nullptr;
        }
        return [this, index](int percent) {
            const std::lock_guard lock(lock_);
            // The recording's percentage is replaced, not added to, so repeated reports do not
            // count twice.
            done_[index] = percent;
            long long sum = 0;
            for (const int each : done_) {
                sum += each;
            }
            // The plain mean, whatever the lengths of the recordings: with four at 100, 50, 0 and
            // 0 the sum is 150 and the line shows 37.
            line_.report(static_cast<int>(sum / static_cast<long long>(done_.size())));
        };
    }
    void finished(std::size_t index) { of(index) ? of(index)(100) : void(); }

private:
    const zav::ProgressLine& line_;
    std::vector<int> done_;
    std::mutex lock_;
};

zav::Message heading(const Track& track, std::size_t count) {
    return {zav::Say::AlbumRecording,
            {zav::Number{track.number.number}, zav::Number{static_cast<long long>(count)},
             zav::entryname(track.entry, track.name)}};
}

// Fills in the tracks in parallel. The vector has its full size beforehand and each call touches
// its own element, so no lock is needed. Within a call the order matters: the name is made from
// the entry and number, and the folder from the name.
std::vector<Track> maketracks(const Options& options, const zav::AlbumList& list) {
    std::vector<Track> tracks(list.entries.size());
    const std::string pattern = options.names.value_or(zav::DEFAULT_NAME_PATTERN);
    zav::twoatatime(tracks.size(), [&](std::size_t index) {
        Track& track = tracks[index];
        track.entry = list.entries[index];
        // Playing numbers count from 1: index 0 of twelve recordings becomes 1 of 12.
        track.number = {static_cast<int>(index) + 1, static_cast<int>(tracks.size())};
        track.name = zav::trackname(pattern, track.number, zav::entrytags(track.entry),
                                    track.entry.recording);
        track.folder = zav::trackfolder(track.name, track.number);
        track.request = roadrequest(options, track.entry.recording);
        // The cue bounds belong to the entry, not to the options. They are set after roadrequest,
        // whose result replaces the whole request.
        track.request.part.cuestart = track.entry.part.cuestart;
        track.request.part.cueend = track.entry.part.cueend;
    });
    return tracks;
}

// Runs step for each track not yet failed, two at a time; a recording that cannot be read fails.
void eachtrack(std::vector<Track>& tracks, const std::function<void(Track&, std::size_t)>& step) {
    zav::twoatatime(tracks.size(), [&](std::size_t index) {
        Track& track = tracks[index];
        if (track.failed) {
            return;
        }
        // A MessageError becomes this recording's own failure, so the others go on. Other
        // exceptions are not caught here.
        try {
            step(track, index);
        } catch (const zav::MessageError& error) {
            track.failed = error.message();
        }
    });
}

// One rate for the album: the highest at which all its recordings fill the disks of --fit.
bool fitalbum(const Options& options, std::vector<Track>& tracks, std::ostream& out,
              std::ostream& err) {
    // Kept by track index, so that two measurements at once never grow a shared vector.
    std::vector<zav::PartLength> lengths(tracks.size());
    eachtrack(tracks, [&](Track& track, std::size_t index) {
        // A copy without the fit and the rate limit: here the recording is measured for the
        // album's fit, not fitted by itself. The track keeps its own request until the common rate
        // is known.
        zav::PartRequest request = track.request.part;
        request.fit.reset();
        request.maxrate.reset();
        // The reason given if measurepart returns nothing and puts no other in its place.
        zav::Message refusal{zav::Say::IncorrectWave};
        const auto part = zav::measurepart(track.entry.recording, request, refusal);
        if (!part) {
            track.failed = refusal;
            return;
        }
        lengths[index] = {part->frames, part->sourcerate};
    });
    // Failed recordings take no room on the disks, so their empty lengths are left out: if the
    // second of three failed, the first and third are weighed.
    std::vector<zav::PartLength> weighed;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i].failed) {
            weighed.push_back(lengths[i]);
        }
    }
    // The caller has checked that fit is set.
    const int disks = *options.part.fit;
    const zav::AlbumFit fit = zav::albumfitrate(weighed, disks, options.part.maxrate);
    // Without a common rate the whole album is given up: convertalbum returns EXIT_USAGE before it
    // plans or writes anything.
    if (!fit.rate) {
        err << "zavconv: "
            << zav::Message{zav::Say::AlbumDoesNotFit,
                            {zav::Count{disks}, zav::Number{fit.lowest}, zav::Number{fit.needed}}}
            << std::endl;
        return false;
    }
    // With the fit and limit gone, planroad cannot choose a rate for each recording separately;
    // the common rate takes their place.
    for (Track& track : tracks) {
        track.request.part.fit.reset();
        track.request.part.maxrate.reset();
        track.request.resample = *fit.rate;
    }
    if (!options.quiet) {
        out << zav::Message{zav::Say::AlbumFitted, {zav::Count{fit.needed}, zav::Number{*fit.rate}}}
            << '\n';
    }
    return true;
}

zav::Decimal lufs(double value) {
    return zav::Decimal{value, 1};
}

// One loudness for the album: its recordings measured together, one gain for all.
void levelalbum(double target, std::vector<Track>& tracks, const Options& options,
                std::ostream& out, std::ostream& err) {
    // These two lists run side by side, and the album's results use the same index. It is not the
    // track index: if track 1 of four is skipped, measured[1] is track 2. The pointers hold
    // because tracks is not resized.
    std::vector<zav::audioimport::PlannedImport> planned;
    std::vector<Track*> measured;
    for (Track& track : tracks) {
        if (track.failed || !track.planned.imports()) {
            continue;
        }
        // The rate and range of the plan go into a copy of the settings, so that the measurement
        // is made on the part that will be imported, at its planned rate.
        zav::audioimport::Settings settings = track.request.settings;
        settings.rate = track.planned.plan.rate;
        if (track.planned.part.part) {
            settings.range = *track.planned.part.part;
        }
        planned.push_back({track.entry.recording, track.planned.plan.source, settings});
        measured.push_back(&track);
    }
    zav::audioimport::AlbumLoudness album;
    {
        // The inner block ends the progress line before any message about the result is printed.
        const zav::ProgressLine progress(!options.quiet, err, "Measuring the album");
        album = zav::audioimport::measurealbum(planned, target, {progress.report, nullptr});
    }
    // A recording that could not be measured fails alone.
    for (std::size_t i = 0; i < measured.size(); ++i) {
        if (album.failed[i]) {
            measured[i]->failed = album.failed[i];
        }
    }
    // Only a warning: no album gains are set, and the recordings that have not failed still go on
    // to be converted.
    if (!album.measured) {
        err << "zavconv: warning: " << zav::Message{zav::Say::AlbumLoudnessUnmeasured} << std::endl;
        return;
    }
    if (!options.quiet) {
        // The two gains are factors, so they are multiplied and then turned into decibels: 2
        // before and 1 after give about 6.0 dB.
        const double gain = 20 * std::log10(album.gains.before * album.gains.after);
        out << zav::Message{zav::Say::AlbumLoudness,
                            {lufs(*album.measured), lufs(target), zav::Decimal{gain, 1, true}}}
            << '\n';
    }
    for (std::size_t i = 0; i < measured.size(); ++i) {
        Track& track = *measured[i];
        track.request.settings.level.albumgains = album.gains;
        if (album.own[i] && album.reached[i]) {
            // Kept with the track instead of printed, so that writetrack can put it among that
            // recording's own lines.
            track.lines.push_back(
                {zav::Say::AlbumTrackLoudness, {lufs(*album.own[i]), lufs(*album.reached[i])}});
        }
    }
}

// Imports one recording and writes its disks into its folder (a folder left half-written by a
// failure is removed), or only says what they would be (a dry run); its scan, for the totals.
std::optional<zav::WaveScan> writetrack(Track& track, const Options& options,
                                        const std::function<void(int)>& progress, std::ostream& out,
                                        std::ostream& err) {
    // Continues from what planroad left in prep, so planning must have come first.
    const zav::RoadResult result =
        zav::finishroad(*track.prep, track.request, track.planned, {progress, nullptr});
    saywarnings(result, track.entry.recording, err);
    const zav::HeaderTexts texts = headertexts(options, track.name, result.scan);
    if (!options.quiet) {
        out << zav::Message{zav::Say::AlbumTrackName, {zav::Text{track.name}}} << '\n';
        for (const zav::Message& line : track.lines) {
            out << line << '\n';
        }
        sayroad(result, texts, out);
    }
    // Tested before the dry run returns, so a dry run refuses the same disk totals as a real one.
    // The empty result keeps the recording out of the totals.
    if (!disksinrange(options, track.entry.recording, result.scan.disktotal, err)) {
        track.failed = zav::Message{zav::Say::IncorrectWave};
        return std::nullopt;
    }
    if (options.dryrun || options.info) {
        if (options.dryrun && !options.quiet) {
            for (const zav::Message& line : zav::borderlevels(*track.prep, result.scan.rate)) {
                out << line << '\n';
            }
        }
        return result.scan;
    }
    const std::filesystem::path folder =
        options.output / zav::RESULT_FOLDER / zav::pathfromtext(track.folder);
    try {
        if (writedisks(*track.prep, options, {result.scan, texts, folder, track.entry.recording},
                       out, err) != EXIT_OK) {
            track.failed = zav::Message{zav::Say::IncorrectWave};
        }
    } catch (...) {
        // A failure to clean up is ignored, so that the error which stopped the writing is the one
        // reported.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        throw;
    }
    return result.scan;
}

// "Album of 6 recordings: 22 disks, 44 floppies, 21:45" of what was (or would be) written.
void saytotals(const std::vector<std::optional<zav::WaveScan>>& scans, std::ostream& out) {
    long long disks = 0;
    long long seconds = 0;
    long long recordings = 0;
    for (const std::optional<zav::WaveScan>& scan : scans) {
        // A recording without a scan adds nothing. Scans of 3 and 5 disks with an empty one
        // between them give 2 recordings, 8 disks and 16 floppies, two for each disk.
        if (scan) {
            ++recordings;
            disks += scan->disktotal;
            seconds += scan->seconds;
        }
    }
    out << zav::Message{zav::Say::AlbumTotals,
                        {zav::Count{recordings}, zav::Number{disks}, zav::Number{2 * disks},
                         zav::Text{zav::playingtime(seconds)}}}
        << '\n';
}

// "zavconv: 1 of 6 recordings not written: 03 broken.mp3".
int summary(const std::vector<Track>& tracks, std::size_t refused, std::ostream& err) {
    std::string names;
    long long failed = 0;
    for (const Track& track : tracks) {
        if (track.failed) {
            names +=
                (failed++ == 0 ? "" : ", ") + zav::english(zav::entryname(track.entry, track.name));
        }
    }
    // Entries refused while listing were reported by convertalbum already. They get no line here,
    // but they still make the exit code EXIT_FAILED.
    if (failed == 0 && refused == 0) {
        return EXIT_OK;
    }
    if (failed > 0) {
        err << "zavconv: "
            << zav::Message{zav::Say::AlbumNotWritten,
                            {zav::Count{failed}, zav::Number{static_cast<long long>(tracks.size())},
                             zav::Text{names}}}
            << std::endl;
    }
    return EXIT_FAILED;
}

} // namespace

// Works in stages over one vector of tracks: fit, plan, level, write, hand over the floppies, sum
// up. The fit comes before planning because it sets the rate planned with; levelling comes after
// because it needs the plans.
int convertalbum(const Options& options, std::ostream& out, std::ostream& err) {
    const zav::AlbumList list = zav::listalbum(options.recordings);
    for (const zav::Message& refused : list.refused) {
        err << "zavconv: " << refused << std::endl;
    }
    std::vector<Track> tracks = maketracks(options, list);
    if (options.part.fit && !fitalbum(options, tracks, out, err)) {
        return EXIT_USAGE;
    }
    eachtrack(tracks, [](Track& track, std::size_t) {
        track.planned = zav::planroad(*track.prep, track.request, {});
        if (track.planned.refused) {
            track.failed = track.planned.refused;
        }
    });
    if (options.albumloudness) {
        for (Track& track : tracks) {
            // Set before levelalbum, which copies these settings for its measurement.
            track.request.settings.level.loudness = *options.albumloudness;
        }
        levelalbum(*options.albumloudness, tracks, options, out, err);
    }
    // Failures up to this point are told in playing order before any writing. Later ones go into
    // the recording's own output.
    for (const Track& track : tracks) {
        if (track.failed) {
            err << "zavconv: " << *track.failed << std::endl;
        }
    }
    const bool writing = !options.dryrun && !options.info;
    if (writing) {
        createoutput(options);
        const std::filesystem::path result = options.output / zav::RESULT_FOLDER;
        std::error_code error;
        // Made once, before the recordings start side by side. An existing folder is no error; a
        // failure here ends the whole album, since no recording could be written.
        std::filesystem::create_directories(result, error);
        if (error) {
            throw zav::IoError(zav::Say::CannotCreateFolder, result, error.message());
        }
    }
    // One slot for each track, filled by index, so the parallel steps need no lock. A slot stays
    // empty when its recording gave no scan.
    std::vector<std::optional<zav::WaveScan>> scans(tracks.size());
    InOrder said(tracks.size(), out, err);
    const zav::ProgressLine progress(!options.quiet, err, "Converting");
    AlbumProgress progressed(progress, tracks.size());
    eachtrack(tracks, [&](Track& track, std::size_t index) {
        // Each recording writes to streams of its own, which InOrder prints in one piece.
        std::ostringstream trackout;
        std::ostringstream trackerr;
        if (!options.quiet) {
            trackout << heading(track, tracks.size()) << '\n';
        }
        // Caught here and not left to eachtrack, so that the error joins the recording's own
        // output and the lines below still run.
        try {
            scans[index] = writetrack(track, options, progressed.of(index), trackout, trackerr);
        } catch (const zav::MessageError& error) {
            track.failed = error.message();
            trackerr << "zavconv: " << error.message() << '\n';
        }
        track.prep.reset(); // its disk's block and its imported wave go
        said.done(index, trackout.str(), trackerr.str());
    });
    if (writing && options.floppies()) {
        std::vector<zav::Floppy> floppies;
        // Gathered after the recordings are done, in track order, because they may have finished
        // in another order.
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const Track& track = tracks[i];
            // Both tests are needed: writetrack can mark a recording as failed and still return
            // its scan.
            if (!track.failed && scans[i]) {
                zav::addfloppies(
                    floppies, options.output / zav::RESULT_FOLDER / zav::pathfromtext(track.folder),
                    zav::filesafe(zav::withoutnumber(track.name, track.number)), 1,
                    scans[i]->disktotal);
            }
        }
        handfloppies(options, floppies, out);
    }
    // The totals of a single recording that was really written would add nothing, so they are left
    // out.
    if (!options.quiet && (options.dryrun || options.info || tracks.size() > 1)) {
        saytotals(scans, out);
    }
    if (options.dryrun && !options.quiet) {
        out << "Nothing written (--dry-run)\n";
    }
    return summary(tracks, list.refused.size(), err);
}

} // namespace zavconv
