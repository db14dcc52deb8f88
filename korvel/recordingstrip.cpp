#include "korvel/recordingstrip.h"

#include "zav/system/binaryfile.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace {

constexpr std::size_t READ_BLOCK = 1 << 20;
constexpr int SHADE_ALPHA = 70;
constexpr int BYTE_BITS = 8;
constexpr int LOW_BYTE = 0xFF;

quint16 peakpair(std::uint8_t low, std::uint8_t high) {
    return static_cast<quint16>(low | (high << BYTE_BITS));
}

// The lowest and highest sample of each of columns stretches of the samples, read a block at
// a time; what the file lacks stays silent. Empty when stopped.
QVector<quint16> findpeaks(const std::filesystem::path& wave, std::uint64_t offset,
                           std::uint64_t samples, int columns, const std::atomic<bool>& stop) {
    constexpr std::uint8_t SILENCE = 128;
    std::vector<std::uint8_t> lows(static_cast<std::size_t>(columns), SILENCE);
    std::vector<std::uint8_t> highs(static_cast<std::size_t>(columns), SILENCE);
    std::vector<bool> seen(static_cast<std::size_t>(columns), false);
    try {
        zav::BinaryFile in(wave, zav::BinaryFile::Mode::Read);
        in.seek(static_cast<std::int64_t>(offset));
        std::vector<std::uint8_t> block(READ_BLOCK);
        for (std::uint64_t done = 0; done < samples;) {
            if (stop) {
                return {};
            }
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(READ_BLOCK, samples - done));
            const std::size_t got = in.read(block.data(), want);
            for (std::size_t i = 0; i < got; ++i) {
                const auto column = static_cast<std::size_t>(
                    (done + i) * static_cast<std::uint64_t>(columns) / samples);
                const std::uint8_t sample = block[i];
                if (!seen[column]) {
                    lows[column] = highs[column] = sample;
                    seen[column] = true;
                } else {
                    lows[column] = std::min(lows[column], sample);
                    highs[column] = std::max(highs[column], sample);
                }
            }
            if (got < want) {
                break;
            }
            done += got;
        }
    } catch (const std::exception&) {
        // A wave that went away meanwhile: the picture stays silent where it could not be read.
    }
    QVector<quint16> peaks(columns);
    for (int i = 0; i < columns; ++i) {
        peaks[i] = peakpair(lows[static_cast<std::size_t>(i)], highs[static_cast<std::size_t>(i)]);
    }
    return peaks;
}

} // namespace

RecordingStrip::RecordingStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &RecordingStrip::peaksfound, this, &RecordingStrip::takepeaks,
            Qt::QueuedConnection);
}

RecordingStrip::~RecordingStrip() {
    stopfinding();
}

void RecordingStrip::stopfinding() {
    stop_ = true;
    if (finder_.joinable()) {
        finder_.join();
    }
    stop_ = false;
}

void RecordingStrip::clear() {
    stopfinding();
    ++generation_;
    peaks_.clear();
    samples_ = 0;
    playing_.reset();
    update();
}

void RecordingStrip::showwave(const std::filesystem::path& wave, std::uint64_t offset,
                              std::uint64_t samples, std::uint64_t diskbytes) {
    clear();
    samples_ = samples;
    diskbytes_ = std::max<std::uint64_t>(diskbytes, 1);
    if (samples == 0) {
        return;
    }
    const quint64 generation = generation_;
    const int columns = std::max(width(), 1);
    finder_ = std::thread([this, wave, offset, samples, columns, generation] {
        QVector<quint16> peaks = findpeaks(wave, offset, samples, columns, stop_);
        if (!peaks.isEmpty()) {
            emit peaksfound(generation, peaks);
        }
    });
}

void RecordingStrip::takepeaks(quint64 generation, const QVector<quint16>& peaks) {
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
            QColor shade = colours.color(QPalette::Highlight);
            shade.setAlpha(SHADE_ALPHA);
            const std::uint64_t start = std::uint64_t(chosen_ - 1) * diskbytes_;
            const int left = xof(start);
            const int right = xof(start + diskbytes_);
            painter.fillRect(QRect(left, 0, std::max(right - left, 1), height()), shade);
        }
        painter.setPen(colours.color(QPalette::Text));
        const int middle = height() / 2;
        constexpr double FULL = 255.0;
        for (int x = 0; x < peaks_.size() && x < width(); ++x) {
            const int low = peaks_[x] & LOW_BYTE;
            const int high = peaks_[x] >> BYTE_BITS;
            const int top = static_cast<int>((FULL - high) * (height() - 1) / FULL);
            const int bottom = static_cast<int>((FULL - low) * (height() - 1) / FULL);
            painter.drawLine(x, top, x, bottom);
        }
        if (peaks_.isEmpty()) {
            painter.drawLine(0, middle, width() - 1, middle);
        }
        painter.setPen(colours.color(QPalette::Mid));
        for (std::uint64_t border = diskbytes_; border < samples_; border += diskbytes_) {
            painter.drawLine(xof(border), 0, xof(border), height() - 1);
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
    const auto x =
        static_cast<std::uint64_t>(std::clamp(event->position().toPoint().x(), 0, width() - 1));
    const std::uint64_t sample = x * samples_ / static_cast<std::uint64_t>(width());
    emit diskclicked(static_cast<int>(sample / diskbytes_) + 1);
}
