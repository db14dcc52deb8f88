#include "korvel/mainwindow.h"

#include "korvel/qtpath.h"

#include "korvel/updown.h"
#include "korvel/workfolder.h"
#include "zav/format/headertext.h"
#include "zav/format/hobeta.h"
#include "zav/format/resultlayout.h"
#include "zav/format/systemtexts.h"
#include "zav/system/binaryfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>


namespace {

// Where everything sits in the 289 x 290 client area.
namespace place {
constexpr QPoint sourceLabel{0, 0};
constexpr QRect sourceField{0, 16, 225, 17};
constexpr QRect browseButton{232, 16, 57, 17};
constexpr QPoint trackNameLabel{0, 40};
constexpr QRect trackNameField{0, 56, 289, 17};
constexpr QPoint timeLabel{0, 80};
constexpr QRect timeField{0, 96, 73, 17};
constexpr QPoint rateLabel{80, 80};
constexpr QRect rateField{80, 96, 65, 17};
constexpr QRect divider{152, 80, 2, 33};
constexpr QRect diskSelector{160, 80, 16, 33};
constexpr QRect diskInfoBox{176, 80, 73, 33};
constexpr QRect saveButton{248, 80, 41, 33};
constexpr QRect reportList{0, 120, 289, 169};
} // namespace place

constexpr int CLIENT_WIDTH = 289;
constexpr int CLIENT_HEIGHT = 290;
constexpr int WINDOW_LEFT = 223;
constexpr int WINDOW_TOP = 106;
constexpr int FONT_POINTS = 8;
constexpr int LIST_ITEM_HEIGHT = 13;
constexpr int RATE_MAX_LENGTH = 5;
constexpr int SCRIPT_OUTPUT_LINES = 3;
constexpr int INFO_PADDING = 2;
constexpr qreal SMALLEST_POINTS = 5;
constexpr qreal POINT_STEP = 0.5;
constexpr const char* PREFERRED_FONT = "MS Sans Serif";
constexpr const char* IMPORT_FOLDER_PREFIX = "korvel-import-";

std::string progresstext(int percent) {
    return "Converting... " + std::to_string(percent) + "%";
}

QFont windowfont() {
    if (QFontDatabase::families().contains(PREFERRED_FONT)) {
        return QFont(PREFERRED_FONT, FONT_POINTS);
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(FONT_POINTS);
    return font;
}

QString showfiledialog(QWidget* parent, const QString& startfile, const QString& filter,
                       QString* selectedfilter) {
    QFileDialog dialog(parent, QString(), startfile, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!selectedfilter->isEmpty()) {
        dialog.selectNameFilter(*selectedfilter);
    }
    if (!startfile.isEmpty()) {
        dialog.selectFile(startfile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    *selectedfilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), LIST_ITEM_HEIGHT};
    }
};

// Long disk numbers of long waves would not fit the info box: its font shrinks to the text.
void fitfont(QLabel* label, const QFont& normal) {
    const int room = label->contentsRect().width() - 2 * label->margin() - INFO_PADDING;
    QFont font = normal;
    for (qreal points = normal.pointSizeF(); points >= SMALLEST_POINTS; points -= POINT_STEP) {
        font.setPointSizeF(points);
        if (QFontMetrics(font).boundingRect(QRect(), 0, label->text()).width() <= room) {
            break;
        }
    }
    label->setFont(font);
}

// A label sized to its text.
QLabel* makelabel(QWidget* parent, const char* text, const QPoint& place) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->move(place);
    label->adjustSize();
    return label;
}

// A control of the window: made, named (tests find it by its name) and put in its place.
template <typename Widget, typename... Arguments>
Widget* makecontrol(QWidget* parent, const char* name, const QRect& place,
                    Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

QLineEdit* makeedit(QWidget* parent, const char* name, const QString& text, int maxlength,
                    const QRect& place) {
    auto* edit = makecontrol<QLineEdit>(parent, name, place, text);
    if (maxlength > 0) {
        edit->setMaxLength(maxlength);
    }
    return edit;
}

} // namespace

MainWindow::MainWindow(std::filesystem::path workdir, QWidget* parent)
    : QDialog(parent), workdir_(std::move(workdir)), picker_(showfiledialog) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(".wav to ZAV-disk converter");
    setFont(windowfont());
    buildcontrols();
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    move(WINDOW_LEFT, WINDOW_TOP);
    clearmsg();
}

MainWindow::~MainWindow() {
    stopimport();
}

void MainWindow::buildcontrols() {
    makelabel(this, "Source wave:", place::sourceLabel);
    sourceField = makeedit(this, "sourceField", "", 0, place::sourceField);
    browseButton =
        makecontrol<QPushButton>(this, "browseButton", place::browseButton, tr("Browse..."));
    browseButton->setDefault(true);
    connect(browseButton, &QPushButton::clicked, this, &MainWindow::browse);

    makelabel(this, "Track name:", place::trackNameLabel);
    trackNameField = makeedit(this, "trackNameField", zav::DEFAULT_TRACK_NAME,
                              zav::TRACK_NAME_BYTES, place::trackNameField);
    makelabel(this, "Time:", place::timeLabel);
    timeField = makeedit(this, "timeField", "TIME: 00:00", zav::TIME_BYTES, place::timeField);
    makelabel(this, "Rate, Hz:", place::rateLabel);
    rateField = makeedit(this, "rateField", QString::number(zav::audioimport::DEFAULT_RATE),
                         RATE_MAX_LENGTH, place::rateField);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(place::divider);

    diskSelector = makecontrol<UpDown>(this, "diskSelector", place::diskSelector);
    connect(diskSelector, &UpDown::clicked, this, &MainWindow::diskinfoprint);

    diskInfoBox = makecontrol<QLabel>(this, "diskInfoBox", place::diskInfoBox);
    diskInfoBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    diskInfoBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    diskInfoBox->setBackgroundRole(QPalette::Dark);
    diskInfoBox->setForegroundRole(QPalette::WindowText);
    diskInfoBox->setAutoFillBackground(true);

    saveButton = makecontrol<QPushButton>(this, "saveButton", place::saveButton, tr("Save"));
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::save);

    reportList = makecontrol<QListWidget>(this, "reportList", place::reportList);
    reportList->setUniformItemSizes(true);
    reportList->setItemDelegate(new FixedRowHeight(reportList));
    reportList->setTextElideMode(Qt::ElideNone);

    QWidget* const taborder[] = {sourceField, browseButton, trackNameField, timeField,
                                 rateField,   diskSelector, saveButton,     reportList};
    for (std::size_t i = 1; i < std::size(taborder); ++i) {
        setTabOrder(taborder[i - 1], taborder[i]);
    }
}

void MainWindow::addmsg(const std::string& text) {
    auto* line = new QListWidgetItem(QString::fromStdString(text), reportList);
    line->setToolTip(line->text()); // the list is narrow: a long line is read in full here
    reportList->scrollToBottom();
    reportList->setCurrentRow(-1);
}

void MainWindow::clearmsg() {
    reportList->clear();
}

void MainWindow::diskinfoprint() {
    const int position = diskSelector->position();
    diskInfoBox->setText(QString("Disk %1 of %2\nTracks: %3")
                             .arg(position)
                             .arg(prep_.disktotal())
                             .arg(prep_.tracksondisk(position)));
    fitfont(diskInfoBox, font());
}

void MainWindow::showscan(const zav::WaveScan& scan) {
    for (const std::string& line : zav::reportlines(scan)) {
        addmsg(line);
    }
    timeField->setText(QString::fromStdString(zav::timefieldtext(scan)));
    rateField->setText(QString::number(scan.rate));
    // A new wave always starts at disk 1.
    diskSelector->setMinimum(1);
    diskSelector->setPosition(1);
    diskSelector->setMaximum(scan.disktotal);
    diskinfoprint();
}

void MainWindow::browse() {
    clearmsg();
    prep_.unload();
    importfolder_.reset(); // the wave of the last import goes with it
    QString filter = lastfilter_;
    const QString chosen = picker_(this, lastfile_, WAVE_FILTER, &filter);
    if (chosen.isEmpty()) {
        return;
    }
    lastfile_ = chosen;
    lastfilter_ = filter;
    sourceField->setText(QDir::toNativeSeparators(chosen));
    addmsg("Opening " + sourceField->text().toStdString());
    guarded([this] {
        const std::filesystem::path recording = pathfromqt(sourceField->text());
        // A recording is imported at the rate a person sees in the Rate field, when a disk
        // header can hold it.
        zav::RateChoice rates;
        rates.wanted = zav::ratetexttoint(rateField->text().toStdString());
        const zav::RecordingPlan plan = zav::planrecording(prep_, recording, rates);
        if (plan.route == zav::RecordingPlan::Route::Import) {
            startimport(recording, plan);
        } else {
            showloaded(plan.scanned);
            if (plan.missingbytes > 0) {
                addmsg(plan.missingline(recording));
            }
        }
    });
}

void MainWindow::showloaded(const zav::DiskPrep::Loaded& loaded) {
    if (loaded.outcome == zav::DiskPrep::Outcome::Incorrect) {
        addmsg(zav::INCORRECT_WAVE);
    } else if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
        showscan(loaded.scan);
    }
}

void MainWindow::startimport(const std::filesystem::path& recording,
                             const zav::RecordingPlan& plan) {
    importfolder_ = std::make_unique<zav::TemporaryFolder>(IMPORT_FOLDER_PREFIX);
    importedwave_ = importfolder_->file(zav::IMPORTED_WAVE);
    conversionline_ = plan.conversionline();
    importjob_ = new ImportJob(recording, plan, importedwave_, this);
    connect(importjob_, &ImportJob::progress, this, &MainWindow::importprogress);
    connect(importjob_, &ImportJob::finished, this, &MainWindow::importfinished);
    setbusy(true);
    addmsg(progresstext(0));
    importjob_->start();
}

void MainWindow::importprogress(int percent) {
    if (importjob_ && reportList->count() > 0) {
        reportList->item(reportList->count() - 1)
            ->setText(QString::fromStdString(progresstext(percent)));
    }
}

void MainWindow::importfinished(ImportJob::Result result, const QString& error) {
    if (result == ImportJob::Result::Cancelled || !importjob_) {
        return;
    }
    importjob_->deleteLater();
    importjob_ = nullptr;
    delete reportList->takeItem(reportList->count() - 1); // the progress line
    setbusy(false);
    if (result == ImportJob::Result::Unreadable) {
        addmsg(zav::INCORRECT_WAVE);
        return;
    }
    if (result == ImportJob::Result::Damaged) {
        addmsg(error.toStdString());
        return;
    }
    guarded([&] {
        if (result == ImportJob::Result::Failed) {
            throw std::runtime_error(error.toStdString());
        }
        const zav::DiskPrep::Loaded loaded = prep_.loadwave(importedwave_);
        if (loaded.outcome == zav::DiskPrep::Outcome::Accepted) {
            addmsg(conversionline_);
        }
        showloaded(loaded);
    });
}

void MainWindow::stopimport() {
    if (importjob_) {
        importjob_->cancel();
        delete importjob_;
    }
    importfolder_.reset();
}

void MainWindow::save() {
    const int disk = diskSelector->position();
    if (handover_ || !prep_.hasdisk(disk)) {
        return;
    }
    if (disk > zav::LAST_DISK) {
        addmsg("Disk " + std::to_string(disk) +
               " not saved: a ZAV disk header numbers disks 1 to " +
               std::to_string(zav::LAST_DISK) + " only");
        return;
    }
    guarded([this, disk] {
        if (workdir_.empty()) {
            throw std::runtime_error(NO_USER_FOLDER);
        }
        const zav::HeaderTexts texts{trackNameField->text().toStdString(),
                                     timeField->text().toStdString(),
                                     rateField->text().toStdString()};
        if (!prep_.savetransfer(workdir_ / zav::TRANSFER_NAME, texts, disk)) {
            addmsg(zav::ERROR_READING_FILE);
            return;
        }
        addmsg("Please wait, converting...");
        saveddisk_ = disk;
        savedat_ = std::filesystem::last_write_time(workdir_ / zav::TRANSFER_NAME);
        focusbeforewait_ = focusWidget();
        setbusy(true);
        handover_ = new ScriptHandOver(workdir_, this);
        connect(handover_, &ScriptHandOver::finished, this, &MainWindow::handover_finished);
        handover_->start();
    });
}

void MainWindow::handover_finished(ScriptHandOver::Outcome outcome, const QString& output) {
    switch (outcome) {
    case ScriptHandOver::Outcome::Converted:
        addmsg("Ok, converted!");
        show_result_folder();
        break;
    case ScriptHandOver::Outcome::NotFound:
        addmsg("Converter not found!");
        break;
    case ScriptHandOver::Outcome::NotStarted:
        addmsg("Converter could not be started!");
        break;
    case ScriptHandOver::Outcome::Failed: {
        const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
        for (const QString& line :
             lines.mid(std::max<qsizetype>(0, lines.size() - SCRIPT_OUTPUT_LINES))) {
            addmsg(line.trimmed().toStdString());
        }
        addmsg("Converter failed!");
        break;
    }
    }
    if (handover_) {
        handover_->deleteLater();
        handover_ = nullptr;
    }
    setbusy(false);
    if (focusbeforewait_) {
        focusbeforewait_->setFocus();
    }
    if (closepending_) {
        close();
    }
}

// The shipped script leaves the disk in result/; say where, when this Save's files are there.
void MainWindow::show_result_folder() {
    const std::filesystem::path result = workdir_ / zav::RESULT_FOLDER;
    const std::filesystem::path header =
        zav::halffolder(result, saveddisk_, 1) / zav::hobeta::filename(zav::HOBETA_NAME, '1');
    std::error_code error;
    const auto written = std::filesystem::last_write_time(header, error);
    if (!error && written >= savedat_) {
        addmsg("Result in " + zav::displaypath(result));
    }
}

void MainWindow::setbusy(bool busy) {
    browseButton->setEnabled(!busy);
    saveButton->setEnabled(!busy);
    diskSelector->setEnabled(!busy);
}

void MainWindow::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, APPLICATION_TITLE, QString::fromStdString(error.what()),
                              QMessageBox::Ok);
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape must not close the window, as it would close a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (handover_) {
        closepending_ = true;
        event->ignore();
        return;
    }
    stopimport();
    QDialog::closeEvent(event);
}
