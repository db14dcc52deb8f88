/*
 * Keeps an album's rows while a planner thread works out each recording's tags and its scan or
 * refusal, then, if album loudness is wanted, the gains the recordings share. Opening and
 * replanning first stop the running planner, then start another on copies of the rows. Results
 * return as queued calls to the thread this object lives in, so the rows and gains are changed
 * there and not by the planner. Each result finds its row by id, since rows may be moved or
 * removed while planning runs.
 */
#include "korvel/albumtracks.h"

#include "korvel/librarytexts.h"
#include "korvel/loadedrecording.h"
#include "zav/audio/recordingroad.h"
#include "zav/format/trackname.h"
#include "zav/write/diskprep.h"

#include <algorithm>

AlbumTracks::AlbumTracks(QObject* parent) : QObject(parent) {}

// The planner uses this object, and destroying a std::thread that is still joinable ends the
// program.
AlbumTracks::~AlbumTracks() {
    stopplanning();
}

// Blocks until the planner has seen the flag, between two recordings or through the watch inside a
// longer step. The flag is lowered only after the join: earlier, the old planner could miss it,
// and left raised it would stop the next planner at once.
void AlbumTracks::stopplanning() {
    stop_ = true;
    if (planner_.joinable()) {
        planner_.join();
    }
    stop_ = false;
}

void AlbumTracks::clear() {
    stopplanning();
    tracks_.clear();
    gains_.reset();
    measuring_ = false;
}

// The gains stay empty until the measurement has arrived, and also when it found nothing to
// measure.
SoundChoice AlbumTracks::soundfor(const SoundChoice& sound) const {
    SoundChoice used = sound;
    if (sound.albumloudness && sound.level.loudness) {
        used.level.albumgains = gains_;
    }
    return used;
}

QStringList AlbumTracks::open(const std::vector<std::filesystem::path>& files, int wantedrate,
                              const SoundChoice& sound) {
    clear();
    rate_ = wantedrate;
    const zav::AlbumList list = zav::listalbum(files);
    for (const zav::AlbumEntry& entry : list.entries) {
        Track track;
        // Ids are not restarted for a new album, so a late result for an earlier one matches no
        // row.
        track.id = nextid_++;
        track.entry = entry;
        tracks_.push_back(std::move(track));
    }
    QStringList refused;
    for (const zav::Message& line : list.refused) {
        refused << said(line);
    }
    startplanning(wantedrate, sound);
    return refused;
}

// Rows keep their order, ids, tags and typed names. Scans, refusals and gains are dropped because
// they depend on the rate and the sound choice.
void AlbumTracks::replan(int wantedrate, const SoundChoice& sound) {
    stopplanning();
    rate_ = wantedrate;
    for (Track& track : tracks_) {
        track.scan.reset();
        track.refused.clear();
    }
    gains_.reset();
    startplanning(wantedrate, sound);
}

// On the planner's thread: each recording's tags and plan, handed to the window's thread.
void AlbumTracks::startplanning(int wantedrate, const SoundChoice& sound) {
    // The planner gets copies, so rows can be edited while it runs.
    std::vector<std::pair<int, zav::AlbumEntry>> entries;
    for (const Track& track : tracks_) {
        entries.emplace_back(track.id, track.entry);
    }
    const zav::audioimport::Watch watch{nullptr, &stop_};
    // Both conditions are needed: the loudness is dereferenced when the album is measured.
    const bool measure = sound.albumloudness && sound.level.loudness;
    measuring_ = measure;
    planner_ = std::thread([this, entries, wantedrate, sound, watch, measure] {
        std::vector<zav::audioimport::PlannedImport> imports;
        for (const auto& [id, entry] : entries) {
            if (stop_) {
                return;
            }
            const zav::TrackTags tags = zav::entrytags(entry);
            std::optional<zav::WaveScan> scan;
            QString refused;
            try {
                zav::DiskPrep prep;
                const zav::RoadRequest request =
                    windowroad(entry.recording, wantedrate, sound, entry.part);
                const zav::RoadPlan planned = zav::planroad(prep, request, watch);
                if (planned.refused) {
                    refused = said(*planned.refused);
                } else {
                    scan = zav::plannedscan(planned, request, watch);
                    if (scan->disktotal == 0) {
                        // Nothing to carry: a row with no disks is marked, not shown as 00:00.
                        refused = said(zav::Message{zav::Say::WaveHoldsNoSamples,
                                                    {zav::File{entry.recording}}});
                        scan.reset();
                    }
                    // Only recordings that go through an import are gathered for the album's
                    // measurement, each with its planned rate and, for a part, its range.
                    if (planned.imports()) {
                        zav::audioimport::Settings settings = request.settings;
                        settings.rate = planned.plan.rate;
                        if (planned.part.part) {
                            settings.range = *planned.part.part;
                        }
                        imports.push_back({entry.recording, planned.plan.source, settings});
                    }
                }
            } catch (const zav::audioimport::Cancelled&) {
                // A stop hands over nothing for this recording, so it does not show as a refusal.
                return;
            } catch (const std::exception& error) {
                refused = saidof(error);
            }
            // The lambda holds copies, as the loop's variables are gone by the time the queued
            // call runs.
            QMetaObject::invokeMethod(
                this, [this, id, tags, scan, refused] { take(id, tags, scan, refused); },
                Qt::QueuedConnection);
        }
        if (!measure) {
            return;
        }
        // Empty gains are delivered as well, so that measuring ends and the signal is sent even
        // when no loudness could be measured.
        std::optional<zav::audioimport::ChainGains> gains;
        try {
            const zav::audioimport::AlbumLoudness album =
                zav::audioimport::measurealbum(imports, *sound.level.loudness, watch);
            if (album.measured) {
                gains = album.gains;
            }
        } catch (const zav::audioimport::Cancelled&) {
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, gains] {
                gains_ = gains;
                measuring_ = false;
                emit measured();
            },
            Qt::QueuedConnection);
    });
}

void AlbumTracks::take(int id, const zav::TrackTags& tags, const std::optional<zav::WaveScan>& scan,
                       const QString& refused) {
    const auto found = std::find_if(tracks_.begin(), tracks_.end(),
                                    [id](const Track& track) { return track.id == id; });
    if (found == tracks_.end()) {
        return; // removed meanwhile
    }
    found->tags = tags;
    found->scan = scan;
    found->refused = refused;
    // The row is worked out now, as it may have moved since planning began.
    emit changed(static_cast<int>(found - tracks_.begin()));
}

// A typed name wins. Otherwise the name is made from the planner's tags, or from what the entry
// said until those arrive; it also depends on the row's number, so moving a track can change it.
std::string AlbumTracks::name(int row) const {
    const Track& track = at(row);
    if (!track.typed.empty()) {
        return track.typed;
    }
    return zav::trackname(zav::DEFAULT_NAME_PATTERN, number(row),
                          track.tags.value_or(track.entry.said), track.entry.recording);
}

zav::TrackNumber AlbumTracks::number(int row) const {
    // Rows count from 0 and track numbers from 1: row 0 of 12 gives 1 and 12.
    return {row + 1, count()};
}

std::string AlbumTracks::folder(int row) const {
    return zav::trackfolder(name(row), number(row));
}

void AlbumTracks::rename(int row, const std::string& name) {
    // An empty name brings back the generated one. A row out of range throws here.
    tracks_.at(static_cast<std::size_t>(row)).typed = name;
}

void AlbumTracks::move(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count()) {
        return;
    }
    Track moved = std::move(tracks_[static_cast<std::size_t>(from)]);
    tracks_.erase(tracks_.begin() + from);
    // The target is the row's final position, counted after the removal: moving 0 to 2 in A B C D
    // gives B C A D.
    tracks_.insert(tracks_.begin() + to, std::move(moved));
}

// The row must exist. The planner may still be working on it; its result is then dropped on
// arrival.
void AlbumTracks::remove(int row) {
    tracks_.erase(tracks_.begin() + row);
}
