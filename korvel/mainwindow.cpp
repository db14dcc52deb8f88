#include "korvel/mainwindow.h"

#include "korvel/qtpath.h"
#include "korvel/recordingstrip.h"

#include "korvel/updown.h"
#include "korvel/workfolder.h"
#include "zav/format/headertext.h"
#include "zav/format/hobeta.h"
#include "zav/format/resultlayout.h"
#include "zav/format/systemtexts.h"
#include "zav/system/binaryfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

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
// Below the list, where the window has grown for them.
constexpr QRect recordingStrip{0, 293, 289, 40};
constexpr QRect normaliseBox{0, 337, 90, 21};
constexpr QRect playButton{96, 337, 60, 21};
constexpr QRect saveAllButton{169, 337, 120, 21};
} // namespace place

constexpr int CLIENT_WIDTH = 289;
constexpr int CLIENT_HEIGHT = 361;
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
constexpr int PLAY_POLL_MILLISECONDS = 100;
constexpr const char* NOT_OPENED_WHILE_BUSY = "Not opened: wait until the conversion has finished";
constexpr const char* SAVE_ALL_TIP =
    "Save every disk from the chosen one to the last, one run of the script after another";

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

// A label sized to its text, naming its control for screen readers.
QLabel* makelabel(QWidget* parent, const char* text, const QPoint& place, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->move(place);
    label->adjustSize();
    label->setBuddy(buddy);
    return label;
}

// ", disks 5 to 7 not saved", ", disk 7 not saved", or nothing when first lies past last.
std::string notsavedrest(int first, int last) {
    if (first > last) {
        return "";
    }
    return first == last
               ? ", disk " + std::to_string(last) + " not saved"
               : ", disks " + std::to_string(first) + " to " + std::to_string(last) + " not saved";
}

// "Only the first of 3 files was opened".
std::string onlythefirst(qsizetype count, const char* what) {
    return "Only the first of " + std::to_string(count) + " " + what + " was opened";
}

// "1 disk", "3 disks".
std::string diskcount(int count) {
    return std::to_string(count) + (count == 1 ? " disk" : " disks");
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
    sourceField = makeedit(this, "sourceField", "", 0, place::sourceField);
    makelabel(this, "Source wave:", place::sourceLabel, sourceField);
    browseButton =
        makecontrol<QPushButton>(this, "browseButton", place::browseButton, tr("Browse..."));
    browseButton->setDefault(true);
    browseButton->setToolTip(tr("Choose a recording (or drop one on the window)"));
    connect(browseButton, &QPushButton::clicked, this, &MainWindow::browse);

    trackNameField = makeedit(this, "trackNameField", zav::DEFAULT_TRACK_NAME,
                              zav::TRACK_NAME_BYTES, place::trackNameField);
    makelabel(this, "Track name:", place::trackNameLabel, trackNameField);
    timeField = makeedit(this, "timeField", "TIME: 00:00", zav::TIME_BYTES, place::timeField);
    makelabel(this, "Time:", place::timeLabel, timeField);
    rateField = makeedit(this, "rateField", QString::number(zav::audioimport::DEFAULT_RATE),
                         RATE_MAX_LENGTH, place::rateField);
    makelabel(this, "Rate, Hz:", place::rateLabel, rateField);
    normaliseBox =
        makecontrol<QCheckBox>(this, "normaliseBox", place::normaliseBox, tr("&Normalise"));
    normaliseBox->setToolTip(
        tr("Bring the loudest peak of the next recording opened to full scale, so that it uses "
           "all eight bits"));

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(place::divider);

    diskSelector = makecontrol<UpDown>(this, "diskSelector", place::diskSelector);
    diskSelector->setAccessibleName(tr("Disk"));
    diskSelector->upButton()->setAccessibleName(tr("Next disk"));
    diskSelector->downButton()->setAccessibleName(tr("Previous disk"));
    connect(diskSelector, &UpDown::clicked, this, &MainWindow::diskinfoprint);

    diskInfoBox = makecontrol<QLabel>(this, "diskInfoBox", place::diskInfoBox);
    diskInfoBox->setAccessibleName(tr("Chosen disk"));
    diskInfoBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    diskInfoBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    diskInfoBox->setBackgroundRole(QPalette::Dark);
    diskInfoBox->setForegroundRole(QPalette::WindowText);
    diskInfoBox->setAutoFillBackground(true);

    saveButton = makecontrol<QPushButton>(this, "saveButton", place::saveButton, tr("Save"));
    saveButton->setToolTip(tr("Save the chosen disk through the converter script"));
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::save);

    reportList = makecontrol<QListWidget>(this, "reportList", place::reportList);
    reportList->setAccessibleName(tr("Messages"));
    reportList->setUniformItemSizes(true);
    reportList->setItemDelegate(new FixedRowHeight(reportList));
    reportList->setTextElideMode(Qt::ElideNone);

    recordingStrip = makecontrol<RecordingStrip>(this, "recordingStrip", place::recordingStrip);
    recordingStrip->setAccessibleName(tr("Recording"));
    recordingStrip->setToolTip(tr("The whole recording, its disks marked: click one to choose it"));
    connect(recordingStrip, &RecordingStrip::diskclicked, this, &MainWindow::choosedisk);

    playButton = makecontrol<QPushButton>(this, "playButton", place::playButton, tr(PLAY));
    playButton->setToolTip(tr("Hear the chosen disk as it will sound, at the Rate field's rate"));
    connect(playButton, &QPushButton::clicked, this, &MainWindow::play);
    playtimer_ = new QTimer(this);
    playtimer_->setInterval(PLAY_POLL_MILLISECONDS);
    connect(playtimer_, &QTimer::timeout, this, &MainWindow::playtick);

    saveAllButton = makecontrol<QPushButton>(this, "saveAllButton", place::saveAllButton);
    set_save_all_button(SAVE_ALL, SAVE_ALL_TIP);
    connect(saveAllButton, &QPushButton::clicked, this, &MainWindow::saveall);

    QWidget* const taborder[] = {sourceField,  browseButton, trackNameField, timeField, rateField,
                                 diskSelector, saveButton,   saveAllButton,  reportList};
    for (std::size_t i = 1; i < std::size(taborder); ++i) {
        setTabOrder(taborder[i - 1], taborder[i]);
    }
    setAcceptDrops(true);
}

void MainWindow::addmsg(const std::string& text) {
    auto* line = new QListWidgetItem(QString::fromStdString(text), reportList);
    line->setToolTip(line->text()); // the list is narrow: a long line is read in full here
    reportList->scrollToBottom();
    reportList->setCurrentRow(-1);
}

void MainWindow::clearmsg() {
    reportList->clear();
    progressline_ = nullptr;
}

void MainWindow::forgetrecording() {
    stopplaying();
    clearmsg();
    prep_.unload();
    importfolder_.reset(); // the wave of the last import goes with it
    recordingStrip->clear();
}

void MainWindow::play() {
    if (player_) {
        stopplaying();
        return;
    }
    startplaying(diskSelector->position());
}

void MainWindow::startplaying(int disk) {
    stopplaying();
    if (!prep_.hasdisk(disk)) {
        return;
    }
    const std::int32_t rate = zav::ratetexttoint(rateField->text().toStdString());
    if (rate < 1 || rate > zav::LARGEST_RATE) {
        addmsg("Cannot play at " + std::to_string(rate) + " Hz");
        return;
    }
    guarded([&] {
        if (!prep_.readdisk(disk)) {
            addmsg(zav::ERROR_READING_FILE);
            return;
        }
        std::string error;
        player_ = Player::start({prep_.databuf().begin(), prep_.databuf().end()}, rate, error);
        if (!player_) {
            addmsg("Cannot play: " + error);
            return;
        }
        playingdisk_ = disk;
        playButton->setText(tr(STOP_PLAYING));
        playtimer_->start();
    });
}

void MainWindow::stopplaying() {
    player_.reset();
    playtimer_->stop();
    playButton->setText(tr(PLAY));
    recordingStrip->setplaying(std::nullopt);
}

void MainWindow::playtick() {
    if (player_ && player_->finished()) {
        stopplaying();
    } else if (player_) {
        recordingStrip->setplaying(std::uint64_t(playingdisk_ - 1) * zav::DISK_BYTES +
                                   player_->position());
    }
}

void MainWindow::choosedisk(int disk) {
    if (busy() || !prep_.hasdisk(disk)) {
        return; // as the arrows wait
    }
    diskSelector->setPosition(disk);
    diskinfoprint();
}

void MainWindow::diskinfoprint() {
    recordingStrip->setchosen(diskSelector->position());
    // Another disk chosen while one plays plays from its start.
    if (player_) {
        startplaying(diskSelector->position());
    }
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
    recordingStrip->showwave(prep_.wavepath(), static_cast<std::uint64_t>(scan.waveofs),
                             static_cast<std::uint64_t>(std::max(scan.wavelen, 0)),
                             zav::DISK_BYTES);
    // A new wave always starts at disk 1.
    diskSelector->setMinimum(1);
    diskSelector->setPosition(1);
    diskSelector->setMaximum(scan.disktotal);
    diskinfoprint();
}

void MainWindow::browse() {
    forgetrecording();
    QString filter = lastfilter_;
    const QString chosen = picker_(this, lastfile_, WAVE_FILTER, &filter);
    if (chosen.isEmpty()) {
        return;
    }
    lastfilter_ = filter;
    openrecording(chosen);
}

void MainWindow::openrecordings(const QStringList& files, const QStringList& unknownoptions) {
    if (busy()) {
        addmsg(NOT_OPENED_WHILE_BUSY);
    } else if (!files.isEmpty()) {
        openrecording(files.first(), files.size() > 1 ? onlythefirst(files.size(), "files") : "");
    }
    for (const QString& option : unknownoptions) {
        addmsg("Not opened: " + option.toStdString() +
               " is no option of korvel (a file whose name starts with - goes after --, as in "
               "korvel -- " +
               option.toStdString() + ")");
    }
}

void MainWindow::openrecording(const QString& file, const std::string& note) {
    forgetrecording();
    lastfile_ = file;
    sourceField->setText(QDir::toNativeSeparators(file));
    addmsg("Opening " + sourceField->text().toStdString());
    if (!note.empty()) {
        addmsg(note);
    }
    guarded([this] {
        const std::filesystem::path recording = pathfromqt(sourceField->text());
        // A recording is imported at the rate a person sees in the Rate field, when a disk
        // header can hold it.
        zav::RateChoice rates;
        rates.wanted = zav::ratetexttoint(rateField->text().toStdString());
        rates.changeslevel = normaliseBox->isChecked();
        const zav::RecordingPlan plan = zav::planrecording(prep_, recording, rates);
        if (plan.route == zav::RecordingPlan::Route::Import) {
            startimport(recording, plan);
        } else {
            showloaded(plan.scanned);
            for (const std::string& warning : plan.warnings(recording)) {
                addmsg(warning);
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
    importjob_ = new ImportJob(recording, plan, importedwave_,
                               zav::audioimport::Level{normaliseBox->isChecked(), 0}, this);
    connect(importjob_, &ImportJob::progress, this, &MainWindow::importprogress);
    connect(importjob_, &ImportJob::finished, this, &MainWindow::importfinished);
    setbusy(true);
    addmsg(progresstext(0));
    progressline_ = reportList->item(reportList->count() - 1);
    importjob_->start();
}

void MainWindow::importprogress(int percent) {
    if (importjob_ && progressline_ != nullptr) {
        progressline_->setText(QString::fromStdString(progresstext(percent)));
    }
}

void MainWindow::importfinished(ImportJob::Result result, const QString& error) {
    if (result == ImportJob::Result::Cancelled || !importjob_) {
        return;
    }
    levellines_ = importjob_->levellines();
    importjob_->deleteLater();
    importjob_ = nullptr;
    if (progressline_ != nullptr) {
        delete reportList->takeItem(reportList->row(progressline_));
        progressline_ = nullptr;
    }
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
            for (const QString& line : levellines_) {
                addmsg(line.toStdString());
            }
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
    if (busy() || !prep_.hasdisk(disk)) {
        return;
    }
    if (disk > zav::LAST_DISK) {
        addmsg(notsavedtext(disk));
        return;
    }
    focusbeforewait_ = focusWidget();
    if (const std::optional<SaveEnd> ended = startsave(disk, "Please wait, converting...")) {
        saveended(*ended);
    }
}

std::string MainWindow::notsavedtext(int disk) {
    return "Disk " + std::to_string(disk) + " not saved: a ZAV disk header numbers disks 1 to " +
           std::to_string(zav::LAST_DISK) + " only";
}

std::optional<MainWindow::SaveEnd> MainWindow::startsave(int disk, const std::string& waitline) {
    std::optional<SaveEnd> ended = SaveEnd::NotSaved;
    guarded([&] {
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
        addmsg(waitline);
        saveddisk_ = disk;
        savedat_ = std::filesystem::last_write_time(workdir_ / zav::TRANSFER_NAME);
        if (round_ && !round_->since) {
            round_->since = savedat_;
        }
        // Within a round the next run must not start while this one still works.
        auto* handover = new ScriptHandOver(
            workdir_,
            round_ ? ScriptHandOver::Until::RunEnded : ScriptHandOver::Until::TransferGone, this);
        if (const std::optional<ScriptHandOver::Outcome> outcome = handover->start()) {
            delete handover;
            ended = *outcome == ScriptHandOver::Outcome::NotFound ? SaveEnd::NotFound
                                                                  : SaveEnd::NotStarted;
            return;
        }
        handover_ = handover;
        connect(handover_, &ScriptHandOver::finished, this, &MainWindow::handover_finished);
        connect(handover_, &ScriptHandOver::transfergone, this, &MainWindow::transfergone);
        connect(handover_, &ScriptHandOver::lingering, this, [this] {
            addmsg(roundtext(round_->next) + ": converted, waiting for the converter to finish");
        });
        setbusy(true);
        ended.reset();
    });
    return ended;
}

std::string MainWindow::failuretext(SaveEnd ended) {
    switch (ended) {
    case SaveEnd::NotFound:
        return "Converter not found!";
    case SaveEnd::NotStarted:
        return "Converter could not be started!";
    case SaveEnd::Failed:
        return "Converter failed!";
    case SaveEnd::NotSaved:
        return "not saved";
    case SaveEnd::Converted:
        break;
    }
    return {};
}

void MainWindow::handover_finished(ScriptHandOver::Outcome outcome, const QString& output) {
    if (handover_) {
        handover_->deleteLater();
        handover_ = nullptr;
    }
    SaveEnd ended = SaveEnd::Converted;
    if (outcome == ScriptHandOver::Outcome::Failed) {
        // The script's last lines say why, before korvel's own.
        const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
        for (const QString& line :
             lines.mid(std::max<qsizetype>(0, lines.size() - SCRIPT_OUTPUT_LINES))) {
            addmsg(line.trimmed().toStdString());
        }
        ended = SaveEnd::Failed;
    }
    if (round_) {
        roundrunended(ended);
    } else {
        saveended(ended);
    }
}

void MainWindow::saveended(SaveEnd ended) {
    if (ended == SaveEnd::Converted) {
        addmsg("Ok, converted!");
        show_result_folder(saveddisk_, savedat_);
    } else if (ended != SaveEnd::NotSaved) {
        addmsg(failuretext(ended));
    }
    endwait(ended == SaveEnd::Converted);
}

void MainWindow::stopround() {
    SaveRound& round = *round_;
    round.stopping = true; // the run of the moment finishes; no further one starts
    saveAllButton->setEnabled(false);
    if (round.transfergone) {
        // The disk of the moment is converted; its run goes on without the window.
        handover_->disconnect(this);
        handover_->deleteLater();
        handover_ = nullptr;
        roundrunended(SaveEnd::Converted);
    }
}

void MainWindow::transfergone() {
    if (!round_) {
        return;
    }
    round_->transfergone = true;
    if (round_->stopping) {
        stopround();
    }
}

void MainWindow::saveall() {
    if (round_) {
        stopround();
        return;
    }
    const int first = diskSelector->position();
    if (busy() || !prep_.hasdisk(first)) {
        return;
    }
    focusbeforewait_ = focusWidget();
    round_ = SaveRound{first, prep_.disktotal(), first};
    set_save_all_button(STOP_AFTER_THIS_DISK,
                        "End the round once the disk of the moment is saved (Esc)");
    nextinround();
}

void MainWindow::set_save_all_button(const char* text, const char* tooltip) {
    saveAllButton->setText(tr(text));
    saveAllButton->setToolTip(tr(tooltip));
}

std::string MainWindow::roundtext(int disk) const {
    return "Disk " + std::to_string(disk) + " of " + std::to_string(prep_.disktotal());
}

void MainWindow::nextinround() {
    const SaveRound& round = *round_;
    const int disk = round.next;
    const std::string converted = diskcount(round.converted) + " converted";
    if (disk > round.last) {
        endround(converted);
        return;
    }
    if (round.stopping) {
        endround("Stopped: " + converted + notsavedrest(disk, round.last));
        return;
    }
    if (disk > zav::LAST_DISK) {
        addmsg(notsavedtext(disk));
        endround(converted + notsavedrest(disk, round.last));
        return;
    }
    diskSelector->setPosition(disk);
    diskinfoprint();
    if (const std::optional<SaveEnd> ended =
            startsave(disk, roundtext(disk) + ": please wait, converting...")) {
        roundrunended(*ended);
    }
}

void MainWindow::roundrunended(SaveEnd ended) {
    SaveRound& round = *round_;
    const int disk = round.next;
    if (ended == SaveEnd::Converted) {
        ++round.converted;
        ++round.next;
        round.transfergone = false;
        nextinround();
        return;
    }
    endround(roundtext(disk) + ": " + failuretext(ended) + notsavedrest(disk + 1, round.last),
             false);
}

void MainWindow::endround(const std::string& summary, bool succeeded) {
    addmsg(summary);
    // Disks first to next - 1 were converted.
    if (round_->converted > 0) {
        show_result_folder(round_->next - 1, *round_->since);
    }
    round_.reset();
    set_save_all_button(SAVE_ALL, SAVE_ALL_TIP);
    endwait(succeeded);
}

void MainWindow::endwait(bool succeeded) {
    setbusy(false);
    if (focusbeforewait_) {
        focusbeforewait_->setFocus();
    }
    if (!closepending_) {
        return;
    }
    closepending_ = false;
    // A failure is left on the list to be read: the window stays.
    if (succeeded) {
        close();
    }
}

// The shipped script leaves the disk in result/; say where, when the files of the disk saved
// last are there.
void MainWindow::show_result_folder(int disk, std::filesystem::file_time_type since) {
    const std::filesystem::path result = workdir_ / zav::RESULT_FOLDER;
    const std::filesystem::path header =
        zav::halffolder(result, disk, 1) / zav::hobeta::filename(zav::HOBETA_NAME, '1');
    std::error_code error;
    const auto written = std::filesystem::last_write_time(header, error);
    if (!error && written >= since) {
        addmsg("Result in " + zav::displaypath(result));
    }
}

void MainWindow::setbusy(bool busy) {
    browseButton->setEnabled(!busy);
    saveButton->setEnabled(!busy);
    diskSelector->setEnabled(!busy);
    // During a round Save all is its Stop button.
    saveAllButton->setEnabled(!busy || (round_ && !round_->stopping));
}

bool MainWindow::busy() const {
    return importjob_ || handover_ || round_;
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
    // Escape must not close the window, as it would close a dialog; in a round of Save all it
    // ends the round after the disk of the moment.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (round_ && !round_->stopping) {
            stopround();
        } else if (player_) {
            stopplaying();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (round_ && !round_->stopping) {
        stopround(); // which ends the round at once when its disk is already converted
    }
    if (handover_) {
        if (!closepending_) {
            closepending_ = true;
            addmsg("Closing once the converter has finished");
        }
        event->ignore();
        return;
    }
    stopimport();
    stopplaying();
    QDialog::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    const bool files =
        !urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    if (files) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    int folders = 0;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        if (QFileInfo(url.toLocalFile()).isDir()) {
            ++folders;
        } else {
            files << url.toLocalFile();
        }
    }
    event->acceptProposedAction();
    if (busy()) {
        addmsg(NOT_OPENED_WHILE_BUSY);
        return;
    }
    if (files.isEmpty()) {
        addmsg(folders == 1 ? "A folder is not opened: drop a recording"
                            : "Folders are not opened: drop a recording");
        return;
    }
    const auto others = static_cast<int>(files.size()) - 1 + folders;
    openrecording(files.first(),
                  others > 0
                      ? onlythefirst(others + 1, folders > 0 ? "dropped items" : "dropped files")
                      : "");
}
