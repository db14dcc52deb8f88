// The album the window has open: its recordings in playing order, each with the name its disks
// carry (from its tags, or as typed) and, once planned off the window's thread, the time, rate
// and disks it will have. Rows can be renamed, moved and removed; a recording's number, and so
// its name from the tags and its folder under result, follow its place.
#pragma once

#include "korvel/soundchoice.h"
#include "zav/audio/albumlist.h"
#include "zav/audio/albumloudness.h"
#include "zav/format/wavescan.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class AlbumTracks : public QObject {
    Q_OBJECT

public:
    struct Track {
        int id = 0; // stays with the recording as rows move
        zav::AlbumEntry entry;
        std::optional<zav::TrackTags> tags; // once read
        std::string typed;                  // a name typed in place of the tags' one
        std::optional<zav::WaveScan> scan;  // what its disks will be, once planned
        QString refused;                    // why it cannot be read, once tried
    };

    explicit AlbumTracks(QObject* parent = nullptr);
    // Stops the planning still going on.
    ~AlbumTracks() override;
    AlbumTracks(const AlbumTracks&) = delete;
    AlbumTracks& operator=(const AlbumTracks&) = delete;

    // Lists the recordings of files and plans them off the window's thread, with the rate and
    // sound the window imports with (each row's changed() follows). Returns the lines of the
    // arguments that gave no recording.
    QStringList open(const std::vector<std::filesystem::path>& files, int wantedrate,
                     const SoundChoice& sound);
    // Plans every row again for another rate or sound.
    void replan(int wantedrate, const SoundChoice& sound);
    void clear();

    int count() const { return static_cast<int>(tracks_.size()); }
    // The gains that bring the album as one programme to the loudness target, where the sound
    // asks for that and the album has been measured; measuring() while it is.
    const std::optional<zav::audioimport::ChainGains>& albumgains() const { return gains_; }
    bool measuring() const { return measuring_; }
    // The sound a row is imported with: with the album's gains where they are known.
    SoundChoice soundfor(const SoundChoice& sound) const;

    // The rate the album's recordings are imported at, where a disk header holds it: the Rate
    // field's when the album was opened, for every row whichever was opened last.
    int rate() const { return rate_; }
    const Track& at(int row) const { return tracks_.at(static_cast<std::size_t>(row)); }
    // The name the row's disks carry, in UTF-8, and the folder they go into under result.
    std::string name(int row) const;
    std::string folder(int row) const;
    // The row's number, written as wide as the album's count needs.
    zav::TrackNumber number(int row) const;

    void rename(int row, const std::string& name);
    void move(int from, int to);
    void remove(int row);

signals:
    // A row's tags or plan arrived.
    void changed(int row);
    // The album's loudness is measured (gains known, or not measurable).
    void measured();

private:
    void startplanning(int wantedrate, const SoundChoice& sound);
    void stopplanning();
    void take(int id, const zav::TrackTags& tags, const std::optional<zav::WaveScan>& scan,
              const QString& refused);

    std::vector<Track> tracks_;
    int nextid_ = 0;
    int rate_ = 0;
    std::optional<zav::audioimport::ChainGains> gains_;
    bool measuring_ = false;
    std::thread planner_;
    std::atomic<bool> stop_{false};
};
