/*
 * Draws a recording's wave with its disk borders, and turns clicks into a chosen disk and drags
 * into a selected range. showwave() resets the strip and starts a thread that finds the peaks;
 * they return through the queued peaksfound() to takepeaks(), so the thread never touches what
 * paintEvent() reads. Positions are kept in samples, and sampleat() and xof() convert them from
 * and to pixels at the current width.
 */
#include "korvel/recordingstrip.h"

#include "korvel/strippeaks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int SHADE_ALPHA = 70;
constexpr int SELECTION_ALPHA = 110;

} // namespace

RecordingStrip::RecordingStrip(QWidget* parent)
    : QWidget(parent), keepAction(new QAction(tr("&Keep only the selection"), this)),
      clearAction(new QAction(tr("&Clear the selection"), this)) {
    // Qt no longer clears the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    keepAction->setObjectName("keepSelectionAction");
    clearAction->setObjectName("clearSelectionAction");
    addAction(keepAction);
    addAction(clearAction);
    connect(keepAction, &QAction::triggered, this, [this] {
        // The action belongs to the strip as well as to the menu that disables it, so the
        // selection is checked here too.
        if (selection_) {
            emit keepasked();
        }
    });
    connect(clearAction, &QAction::triggered, this, &RecordingStrip::clearselection);
    connect(this, &RecordingStrip::peaksfound, this, &RecordingStrip::takepeaks,
            Qt::QueuedConnection);
}

RecordingStrip::~RecordingStrip() {
    // The finder's lambda holds this and reads stop_, so it must have ended before the members go.
    stopfinding();
}

void RecordingStrip::stopfinding() {
    stop_ = true;
    if (finder_.joinable()) {
        finder_.join();
    }
    // Lowered again after the join, or the next search would be told to stop from its start.
    stop_ = false;
}

void RecordingStrip::clear() {
    stopfinding();
    // Peaks of the old wave may already wait in the event queue, where stopping the thread cannot
    // reach them; the new number makes takepeaks() drop them.
    ++generation_;
    peaks_.clear();
    samples_ = 0;
    playing_.reset();
    anchor_ = 0;
    pressed_ = false;
    clearselection();
    update();
}

void RecordingStrip::clearselection() {
    if (selection_) {
        selection_.reset();
        update();
        emit selectionmoved();
    }
}

void RecordingStrip::showwave(const std::filesystem::path& wave, std::uint64_t offset,
                              std::uint64_t samples, std::uint64_t diskbytes) {
    clear();
    samples_ = samples;
    // At least 1, because a click divides by it and the loop over the borders steps by it: 0 would
    // never end.
    diskbytes_ = std::max<std::uint64_t>(diskbytes, 1);
    if (samples == 0) {
        return;
    }
    const quint64 generation = generation_;
    // Read here and copied into the thread, as a widget's size belongs to the GUI thread.
    const int columns = std::max(width(), 1);
    finder_ = std::thread([this, wave, offset, samples, columns, generation] {
        std::vector<StripPeak> peaks = findpeaks(wave, offset, samples, columns, stop_);
        if (!peaks.empty()) {
            emit peaksfound(generation, peaks);
        }
    });
}

void RecordingStrip::takepeaks(quint64 generation, const std::vector<StripPeak>& peaks) {
    if (generation == generation_) {
        peaks_ = peaks;
        update();
    }
}

void RecordingStrip::setchosen(int disk) {
    chosen_ = disk;
    update();
}

void RecordingStrip::setplaying(std::optional<std::uint64_t> sample) {
    playing_ = sample;
    update();
}

// The first sample of pixel column x. In a strip 500 pixels wide with 1000000 samples, x = 250
// gives 500000. A pointer dragged outside is held to the edges, and x = width() gives samples_, so
// a selection can reach the very end.
std::uint64_t RecordingStrip::sampleat(int x) const {
    const auto column = static_cast<std::uint64_t>(std::clamp(x, 0, width()));
    return column * samples_ / static_cast<std::uint64_t>(std::max(width(), 1));
}

// Takes its ends in either order; the end itself is not part of the range. Equal ends clear the
// selection, and an unchanged range says nothing, so small pointer moves cause no needless
// signals.
void RecordingStrip::select(std::uint64_t from, std::uint64_t to) {
    const Range range{std::min(from, to), std::max(from, to)};
    if (range.end == range.first) {
        clearselection();
        return;
    }
    if (selection_ != range) {
        selection_ = range;
        update();
        emit selectionmoved();
    }
}

void RecordingStrip::shade(QPainter& painter, const Range& range, int alpha) const {
    QColor colour = palette().color(QPalette::Highlight);
    colour.setAlpha(alpha);
    const int left = xof(range.first);
    // At least one pixel wide, so that a short range on a long recording still shows.
    painter.fillRect(QRect(left, 0, std::max(xof(range.end) - left, 1), height()), colour);
}

// A sample past the end is held to the right edge, which lets the last disk's range run beyond the
// recording.
int RecordingStrip::xof(std::uint64_t sample) const {
    return samples_ == 0 ? 0
                         : static_cast<int>(std::min<std::uint64_t>(sample, samples_) *
                                            static_cast<std::uint64_t>(width()) / samples_);
}

void RecordingStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    if (samples_ > 0) {
        if (chosen_ >= 1) {
            // Disks count from 1, and diskbytes_ serves as a number of samples: at 600000, disk 3
            // is shaded from 1200000 to 1800000.
            const std::uint64_t start = std::uint64_t(chosen_ - 1) * diskbytes_;
            shade(painter, {start, start + diskbytes_}, SHADE_ALPHA);
        }
        painter.setPen(colours.color(QPalette::Text));
        const int middle = height() / 2;
        constexpr double FULL = 255.0;
        for (int x = 0; x < static_cast<int>(peaks_.size()) && x < width(); ++x) {
            const int low = peaks_[static_cast<std::size_t>(x)].low;
            const int high = peaks_[static_cast<std::size_t>(x)].high;
            // Loud is up: 255 falls on row 0 and 0 on the bottom row. In a strip 101 pixels high,
            // a high of 200 gives row 21 and a low of 100 row 60.
            const int top = static_cast<int>((FULL - high) * (height() - 1) / FULL);
            const int bottom = static_cast<int>((FULL - low) * (height() - 1) / FULL);
            painter.drawLine(x, top, x, bottom);
        }
        // Until the peaks arrive, a flat line stands in for them.
        if (peaks_.empty()) {
            painter.drawLine(0, middle, width() - 1, middle);
        }
        painter.setPen(colours.color(QPalette::Mid));
        for (std::uint64_t border = diskbytes_; border < samples_; border += diskbytes_) {
            painter.drawLine(xof(border), 0, xof(border), height() - 1);
        }
        // The selection over the picture, so that it shows on the loudest recording too.
        if (selection_) {
            shade(painter, *selection_, SELECTION_ALPHA);
            painter.setPen(colours.color(QPalette::Highlight));
            for (const std::uint64_t edge : {selection_->first, selection_->end}) {
                painter.drawLine(xof(edge), 0, xof(edge), height() - 1);
            }
        }
        if (playing_) {
            painter.setPen(colours.color(QPalette::Highlight));
            painter.drawLine(xof(*playing_), 0, xof(*playing_), height() - 1);
        }
    }
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RecordingStrip::mousePressEvent(QMouseEvent* event) {
    if (samples_ == 0 || event->button() != Qt::LeftButton) {
        return;
    }
    const int x = event->position().toPoint().x();
    // Stretches the selection from the last plain press, or from the recording's start after
    // clear(). pressed_ is not set, so the release does not count as a click and clear the
    // selection again.
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        select(anchor_, sampleat(x));
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressx_ = x;
    anchor_ = sampleat(x);
}

void RecordingStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    const int x = event->position().toPoint().x();
    // Once a drag, it stays one until the next press, so moving back close to the start still
    // adjusts the selection.
    dragging_ = dragging_ || std::abs(x - pressx_) >= QApplication::startDragDistance();
    if (dragging_) {
        select(anchor_, sampleat(x));
    }
}

void RecordingStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = false;
    if (dragging_) {
        select(anchor_, sampleat(event->position().toPoint().x()));
        return;
    }
    // A click: the disk under the pointer, and no selection.
    clearselection();
    // Held to the last sample, so that the right edge counts as the last disk. samples_ is not 0
    // here: a press needs samples, and clear() resets pressed_. With 600000 per disk, sample
    // 1300000 gives 2 + 1 = disk 3.
    const std::uint64_t sample = std::min(anchor_, samples_ - 1);
    emit diskclicked(static_cast<int>(sample / diskbytes_) + 1);
}

void RecordingStrip::contextMenuEvent(QContextMenuEvent* event) {
    if (samples_ == 0) {
        return;
    }
    keepAction->setEnabled(selection_.has_value());
    clearAction->setEnabled(selection_.has_value());
    // The menu lives only for this call; the actions are the strip's children and outlast it.
    QMenu menu(this);
    menu.addAction(keepAction);
    menu.addAction(clearAction);
    menu.exec(event->globalPos());
}
