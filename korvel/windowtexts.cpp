/*
 * Asks the user for files and describes a selection in translated text. The two functions share no
 * state; the caller keeps the chosen name filter between dialogs and passes it back in.
 */
#include "korvel/windowtexts.h"

#include "korvel/language.h"
#include "zav/format/geometry.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <algorithm>
#include <cmath>

namespace {

// "01:12" of a time, "2:28" of a length: whole seconds, rounded down.
QString clockfield(double seconds, int minutewidth) {
    // The length is floored by itself: 0.9 to 2.1 s shows 00:00, 00:02 and 0:01.
    const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
    return QString("%1:%2")
        .arg(whole / 60, minutewidth, 10, QChar('0'))
        .arg(whole % 60, 2, 10, QChar('0'));
}

} // namespace

QStringList showfiledialog(QWidget* parent, const QString& startfile, const QString& filter,
                           QString* selectedfilter) {
    QFileDialog dialog(parent, QString(), startfile, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles); // several make an album
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // An empty filter, as before a first choice, leaves the dialog's own default selected.
    if (!selectedfilter->isEmpty()) {
        dialog.selectNameFilter(*selectedfilter);
    }
    if (!startfile.isEmpty()) {
        dialog.selectFile(startfile);
    }
    // A cancelled dialog leaves the caller's filter as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    *selectedfilter = dialog.selectedNameFilter();
    return dialog.selectedFiles();
}

QString selectiontext(double start, double end, std::uint64_t samples, int rate) {
    // Rounds up, at one byte a sample: one sample past a full disk makes 2.
    const auto disks = static_cast<int>((samples + zav::DISK_BYTES - 1) / zav::DISK_BYTES);
    const QString many = QCoreApplication::translate("MainWindow", "%n disks", nullptr, disks);
    const QString one = QCoreApplication::translate("MainWindow", "1 disk");
    return QCoreApplication::translate("MainWindow", "%1 to %2 selected: %3, %4 at %5 Hz")
        .arg(clockfield(start, 2), clockfield(end, 2), clockfield(end - start, 1),
             disks == 1 ? one : many, numberlocale().toString(rate));
}
