// The texts and the file dialog the window makes for itself, apart from its handlers.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

// The open-file dialog: the files chosen (several at once make an album), or none; filter is the
// name filter chosen, kept for the next time.
QStringList showfiledialog(QWidget* parent, const QString& startfile, const QString& filter,
                           QString* selectedfilter);

// "01:12 to 03:40 selected: 2:28, 2 disks at 11,025 Hz", of a selection from start to end (in
// seconds) of samples at rate.
QString selectiontext(double start, double end, std::uint64_t samples, int rate);
