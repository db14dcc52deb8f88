// The whole recording as a picture below the message list: the peak level of each column's
// stretch of samples, the borders between disks, the chosen disk shaded, the part being played
// marked. A click chooses the disk under the pointer; a drag across it (or a shift-click, from
// where the last click or drag started) selects a part, shaded, which the context menu keeps or
// clears. The peaks of a long recording are found
// off the window's thread; the strip keeps one pair a column, never the samples.
#pragma once

#include "korvel/strippeaks.h"

#include <QWidget>

class QAction;
class QPainter;

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class RecordingStrip : public QWidget {
    Q_OBJECT

public:
    explicit RecordingStrip(QWidget* parent = nullptr);
    ~RecordingStrip() override;
    RecordingStrip(const RecordingStrip&) = delete;
    RecordingStrip& operator=(const RecordingStrip&) = delete;

    // Shows the samples of wave, samples bytes from offset, cut into disks of diskbytes; the
    // picture appears when its peaks are found.
    void showwave(const std::filesystem::path& wave, std::uint64_t offset, std::uint64_t samples,
                  std::uint64_t diskbytes);
    // Shows nothing.
    void clear();
    void setchosen(int disk);
    // The sample being played, counted from the recording's start; nothing when none plays.
    void setplaying(std::optional<std::uint64_t> sample);
    // Whether the picture of the last wave shown is there.
    bool ready() const { return !peaks_.empty(); }

    // A part of the wave, in samples from its start: first up to, not including, end.
    struct Range {
        std::uint64_t first = 0;
        std::uint64_t end = 0;
        bool operator==(const Range&) const = default;
    };
    const std::optional<Range>& selection() const { return selection_; }
    void clearselection();

signals:
    // A click in the strip, on disk (from 1).
    void diskclicked(int disk);
    // The selection was made, moved or cleared (as the pointer drags).
    void selectionmoved();
    // The context menu's Keep only the selection.
    void keepasked();
    // The peaks were found (queued from the thread that found them).
    void peaksfound(quint64 generation, std::vector<StripPeak> peaks);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void stopfinding();
    void takepeaks(quint64 generation, const std::vector<StripPeak>& peaks);
    int xof(std::uint64_t sample) const;
    // Shades range across the strip's height in the palette's highlight, alpha opaque.
    void shade(QPainter& painter, const Range& range, int alpha) const;
    // The sample at x, from 0 (the left edge) to samples_ (the right one).
    std::uint64_t sampleat(int x) const;
    void select(std::uint64_t from, std::uint64_t to);

    std::vector<StripPeak> peaks_; // a column's lowest and highest sample

    std::uint64_t samples_ = 0;
    std::uint64_t diskbytes_ = 1;
    int chosen_ = 0;
    std::optional<std::uint64_t> playing_;
    std::optional<Range> selection_;
    std::uint64_t anchor_ = 0; // where the last click or drag started
    int pressx_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
    QAction* keepAction;
    QAction* clearAction;
    quint64 generation_ = 0;
    std::atomic<bool> stop_{false};
    std::thread finder_;
};
