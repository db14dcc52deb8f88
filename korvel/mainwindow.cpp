#include "korvel/mainwindow.h"

#include "korvel/albumtracks.h"
#include "korvel/language.h"
#include "korvel/librarytexts.h"
#include "korvel/loadedrecording.h"
#include "korvel/player.h"
#include "korvel/qtpath.h"
#include "korvel/recordingstrip.h"
#include "korvel/savesession.h"
#include "korvel/sounddialog.h"
#include "korvel/updown.h"
#include "korvel/windowtexts.h"
#include "zav/format/clocktime.h"
#include "zav/format/geometry.h"
#include "zav/format/headertext.h"
#include "zav/format/systemtexts.h"
#include "zav/format/wavescan.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* SAVE_ALL_TIP = QT_TRANSLATE_NOOP(
    "MainWindow",
    "Save every disk from the chosen one to the last, one run of the script after another");
constexpr const char* STOP_AFTER_THIS_DISK_TIP =
    QT_TRANSLATE_NOOP("MainWindow", "End the round once the disk of the moment is saved (Esc)");

QString progresstext(int percent) {
    return MainWindow::tr("Converting... %1%").arg(percent);
}

} // namespace

MainWindow::MainWindow(std::filesystem::path workdir, QWidget* parent)
    : QDialog(parent), workdir_(std::move(workdir)), recording_(new LoadedRecording(this)),
      picker_(showfiledialog), sound_(remembered_sound()) {
    form_.setup(this);
    setAcceptDrops(true);
    connectcontrols();
    connectalbum();
    updatecontrols();
    clearmsg();
}

MainWindow::~MainWindow() {
    recording_->unload();
    stopplaying();
}

void MainWindow::connectcontrols() {
    connect(form_.browseButton, &QPushButton::clicked, this, &MainWindow::browse);
    connect(form_.diskSelector, &UpDown::clicked, this, &MainWindow::diskchanged);
    connect(form_.saveButton, &QPushButton::clicked, this, &MainWindow::save);
    connect(form_.recordingStrip, &RecordingStrip::diskclicked, this, &MainWindow::choosedisk);
    connect(form_.playButton, &QPushButton::clicked, this, &MainWindow::play);
    connect(form_.saveAllButton, &QPushButton::clicked, this, &MainWindow::saveall);
    connect(form_.soundButton, &QPushButton::clicked, this, &MainWindow::choosesound);
    connect(form_.gotekOrderAction, &QAction::triggered, this,
            [this] { savefloppies(Goal::Gotek); });
    connect(form_.gotekIndexAction, &QAction::triggered, this,
            [this] { savefloppies(Goal::GotekIndex); });
    connect(form_.greaseweazleButton, &QPushButton::clicked, this,
            [this] { savefloppies(Goal::Greaseweazle); });
    connect(form_.recordingStrip, &RecordingStrip::selectionmoved, this,
            &MainWindow::showselection);
    connect(form_.recordingStrip, &RecordingStrip::keepasked, this, &MainWindow::keepselection);

    connect(recording_, &LoadedRecording::importstarted, this, &MainWindow::showimport);
    connect(recording_, &LoadedRecording::progress, this, &MainWindow::showprogress);
    connect(recording_, &LoadedRecording::importended, this, &MainWindow::showimportended);
    connect(recording_, &LoadedRecording::said, this, &MainWindow::addmsg);
    connect(recording_, &LoadedRecording::opened, this, &MainWindow::showscan);
    connect(recording_, &LoadedRecording::failed, this, &MainWindow::showerror);
    connect(recording_, &LoadedRecording::notopened, this, &MainWindow::updatecontrols);
}

void MainWindow::updatecontrols() {
    const bool busy = this->busy() || albumround();
    const bool round = (saving_ && saving_->isround()) || albumround();
    const bool stopping = albumround() ? albumround_->stopping : (saving_ && saving_->stopping());
    // A control that cannot act is disabled, never silent: Save and Play need a disk, Save all
    // and the floppies a disk or an album.
    const bool loaded = recording_->prep().hasdisk(1);
    const bool something = loaded || albumopen();
    // The control that had the focus gets it back once it is enabled again (the album's list
    // while its row opens), rather than leaving it on the next control that takes it.
    if (busy && !focusbeforebusy_) {
        focusbeforebusy_ = focusWidget();
    }
    form_.browseButton->setEnabled(!busy);
    form_.saveButton->setEnabled(!busy && loaded);
    form_.diskSelector->setEnabled(!busy);
    form_.soundButton->setEnabled(!busy);
    form_.gotekButton->setEnabled(!busy && something);
    form_.greaseweazleButton->setEnabled(!busy && something);
    // A disk chosen or a part kept on the strip would open the recording again.
    form_.recordingStrip->setEnabled(!busy);
    form_.playButton->setEnabled(!recording_->importing() && (loaded || player_));
    // During a round Save all is its Stop button.
    // An album's Save all waits for its loudness to be measured.
    const bool measuring = albumopen() && album_->measuring();
    form_.saveAllButton->setEnabled((!busy && !measuring && something) || (round && !stopping));
    const std::initializer_list<QWidget*> album = {form_.albumList, form_.moveUpButton,
                                                   form_.moveDownButton, form_.removeButton};
    for (QWidget* control : album) {
        control->setEnabled(!busy);
    }
    form_.saveAllButton->setText(tr(round ? STOP_AFTER_THIS_DISK : SAVE_ALL));
    form_.saveAllButton->setToolTip(tr(round ? STOP_AFTER_THIS_DISK_TIP : SAVE_ALL_TIP));
    form_.playButton->setText(tr(player_ ? STOP_PLAYING : PLAY));
    form_.fittexts();
    if (busy && focusbeforebusy_ && focusbeforebusy_->isEnabled()) {
        focusbeforebusy_ = nullptr; // it keeps the focus itself
    }
    if (!busy && focusbeforebusy_) {
        if (focusbeforebusy_->isEnabled() && focusbeforebusy_->isVisible()) {
            focusbeforebusy_->setFocus();
        }
        focusbeforebusy_ = nullptr;
    }
}

bool MainWindow::busy() const {
    return recording_->importing() || saving_;
}

void MainWindow::addmsg(const QString& text) {
    auto* line = new QListWidgetItem(text, form_.reportList);
    line->setToolTip(line->text()); // the list is narrow: a long line is read in full here
    form_.reportList->scrollToBottom();
    form_.reportList->setCurrentRow(-1);
}

void MainWindow::clearmsg() {
    form_.reportList->clear();
    progressline_ = nullptr;
    selectionline_ = nullptr;
}

void MainWindow::forgetrecording() {
    stopplaying();
    clearmsg();
    recording_->unload();
    form_.recordingStrip->clear();
    updatecontrols();
}

void MainWindow::browse() {
    QString filter = lastfilter_;
    const QStringList chosen = picker_(this, lastfile_, tr(WAVE_FILTER), &filter);
    if (chosen.isEmpty()) {
        return; // what is open stays open, and its Save acts
    }
    lastfilter_ = filter;
    forgetrecording();
    closealbum();
    openedfile_.clear(); // until the chosen one is open, the window holds none
    if (!openalbum(chosen)) {
        openrecording(chosen.first());
    }
}

bool MainWindow::openingallowed() {
    if (busy()) {
        addmsg(tr("Not opened: wait until the conversion has finished"));
        return false;
    }
    return true;
}

void MainWindow::openrecordings(const QStringList& files, const QStringList& unknownoptions) {
    if (openingallowed() && !files.isEmpty() && !openalbum(files)) {
        openrecording(files.first());
    }
    for (const QString& option : unknownoptions) {
        addmsg(tr("Not opened: %1 is no option of korvel (a file whose name starts with - goes "
                  "after --, as in korvel -- %1)")
                   .arg(option));
    }
}

void MainWindow::openrecording(const QString& file, const QString& note) {
    closealbum();
    part_ = {};
    loadrecording(file, note);
}

void MainWindow::loadrecording(const QString& file, const QString& note) {
    forgetrecording();
    lastfile_ = file;
    openedfile_ = file;
    form_.sourceField->setText(QDir::toNativeSeparators(file));
    addmsg(tr("Opening %1").arg(form_.sourceField->text()));
    if (!note.isEmpty()) {
        addmsg(note);
    }
    guarded([this] {
        // A recording is imported at the rate a person sees in the Rate field, when a disk
        // header can hold it.
        recording_->open(pathfromqt(form_.sourceField->text()),
                         zav::ratetexttoint(form_.rateField->text().toStdString()),
                         albumopen() ? album_->soundfor(sound_) : sound_, part_);
    });
}

void MainWindow::showimport() {
    addmsg(progresstext(0));
    progressline_ = form_.reportList->item(form_.reportList->count() - 1);
    updatecontrols();
}

void MainWindow::showprogress(int percent) {
    if (progressline_ != nullptr) {
        progressline_->setText(progresstext(percent));
    }
}

void MainWindow::showimportended() {
    if (progressline_ != nullptr) {
        delete form_.reportList->takeItem(form_.reportList->row(progressline_));
        progressline_ = nullptr;
    }
    updatecontrols();
}

void MainWindow::showscan(const zav::WaveScan& scan) {
    for (const zav::Message& line : zav::reportlines(scan)) {
        addmsg(said(line));
    }
    form_.timeField->setText(QString::fromStdString(zav::timefieldtext(scan)));
    form_.rateField->setText(QString::number(scan.rate));
    form_.recordingStrip->showwave(
        recording_->prep().wavepath(), static_cast<std::uint64_t>(scan.waveofs),
        static_cast<std::uint64_t>(std::max(scan.wavelen, 0)), zav::DISK_BYTES);
    // A new wave always starts at disk 1.
    form_.diskSelector->setMinimum(1);
    form_.diskSelector->setPosition(1);
    form_.diskSelector->setMaximum(scan.disktotal);
    diskchanged();
    updatecontrols();
}

void MainWindow::choosedisk(int disk) {
    if (recording_->prep().hasdisk(disk)) {
        movetodisk(disk);
    }
}

void MainWindow::movetodisk(int disk) {
    form_.diskSelector->setPosition(disk);
    diskchanged();
}

void MainWindow::diskchanged() {
    const int disk = form_.diskSelector->position();
    form_.recordingStrip->setchosen(disk);
    // Another disk chosen while one plays plays from its start.
    if (player_) {
        startplaying(disk);
    }
    diskinfoprint();
}

void MainWindow::diskinfoprint() {
    const int position = form_.diskSelector->position();
    form_.diskInfoBox->setText(tr("Disk %1 of %2\nTracks: %3")
                                   .arg(position)
                                   .arg(recording_->prep().disktotal())
                                   .arg(recording_->prep().tracksondisk(position)));
    form_.fitinfobox();
}

void MainWindow::save() {
    const int disk = form_.diskSelector->position();
    if (recording_->prep().hasdisk(disk)) {
        startsaving()->saveone(disk);
    }
}

void MainWindow::saveall() {
    if (albumround()) {
        stopalbumround();
        return;
    }
    if (saving_ && saving_->isround()) {
        saving_->stop();
        updatecontrols();
        return;
    }
    if (albumopen()) {
        savealbum(Goal::Script);
        return;
    }
    const int first = form_.diskSelector->position();
    if (recording_->prep().hasdisk(first)) {
        startsaving()->saveall(first);
    }
}

SaveSession* MainWindow::startsaving() {
    saving_ = new SaveSession(
        recording_->prep(), workdir_,
        [this] {
            return zav::HeaderTexts{form_.trackNameField->text().toStdString(),
                                    form_.timeField->text().toStdString(),
                                    form_.rateField->text().toStdString()};
        },
        this);
    connect(saving_, &SaveSession::said, this, &MainWindow::addmsg);
    connect(saving_, &SaveSession::movedto, this, &MainWindow::movetodisk);
    connect(saving_, &SaveSession::started, this, &MainWindow::updatecontrols);
    connect(saving_, &SaveSession::failed, this, &MainWindow::showerror);
    connect(saving_, &SaveSession::finished, this, &MainWindow::savefinished);
    // A recording of an album saves into its own folder under result.
    const int row = form_.albumList->indexOfTopLevelItem(form_.albumList->currentItem());
    if (albumopen() && row >= 0) {
        saving_->setfolder(pathfromqt(QString::fromStdString(album_->folder(row))));
    }
    return saving_;
}

void MainWindow::savefinished(bool succeeded) {
    saving_->deleteLater(); // it is the session's own signal that called
    saving_ = nullptr;
    if (albumround()) {
        // A recording whose round was stopped is not saved whole.
        albumround_->saved += succeeded && !albumround_->stopping ? 1 : 0;
        albumgoeson(succeeded);
        return;
    }
    endwait(succeeded);
}

void MainWindow::endwait(bool succeeded) {
    updatecontrols(); // which gives the focus back to where it was before the wait
    if (!closepending_) {
        return;
    }
    closepending_ = false;
    // A failure is left on the list to be read: the window stays.
    if (succeeded) {
        close();
    }
}

void MainWindow::choosesound() {
    const SoundDialog::Choice now{sound_, part_};
    const std::optional<SoundDialog::Choice> chosen = SoundDialog::ask(now, this);
    if (!chosen || *chosen == now) {
        return;
    }
    if (chosen->sound != sound_) {
        sound_ = chosen->sound;
        remember_sound(sound_);
    }
    part_ = chosen->part;
    const int row = form_.albumList->indexOfTopLevelItem(form_.albumList->currentItem());
    if (albumopen() && row >= 0) {
        // A cue sheet's track stays where the sheet puts it (From and To typed stand over it).
        part_.cuestart = album_->at(row).entry.part.cuestart;
        part_.cueend = album_->at(row).entry.part.cueend;
    }
    if (albumopen()) {
        album_->replan(album_->rate(), sound_);
    }
    // The open recording is imported again, so that Play lets the two be compared.
    if (!openedfile_.isEmpty()) {
        loadrecording(openedfile_);
    }
}

void MainWindow::showselection() {
    const std::optional<RecordingStrip::Range>& selection = form_.recordingStrip->selection();
    if (!selection) {
        if (selectionline_ != nullptr) {
            delete form_.reportList->takeItem(form_.reportList->row(selectionline_));
            selectionline_ = nullptr;
        }
        return;
    }
    const int rate = recording_->rate();
    if (rate <= 0) {
        return;
    }
    const QString text = selectiontext(recording_->secondsat(selection->first),
                                       recording_->secondsat(selection->end),
                                       selection->end - selection->first, rate);
    if (selectionline_ == nullptr) {
        addmsg(text);
        selectionline_ = form_.reportList->item(form_.reportList->count() - 1);
    }
    selectionline_->setText(text);
    selectionline_->setToolTip(text);
    form_.reportList->scrollToItem(selectionline_);
}

void MainWindow::keepselection() {
    const std::optional<RecordingStrip::Range> selection = form_.recordingStrip->selection();
    const int rate = recording_->rate();
    if (!selection || rate <= 0) {
        return;
    }
    const auto loaded = static_cast<std::uint64_t>(std::max(recording_->prep().wavelen(), 0));
    part_ = zav::selectedpart(part_, recording_->secondsat(selection->first),
                              recording_->secondsat(selection->end), selection->end >= loaded);
    loadrecording(openedfile_);
}

void MainWindow::play() {
    if (player_) {
        stopplaying();
        return;
    }
    startplaying(form_.diskSelector->position());
}

void MainWindow::startplaying(int disk) {
    stopplaying();
    zav::DiskPrep& prep = recording_->prep();
    if (!prep.hasdisk(disk)) {
        return;
    }
    const std::int32_t rate = zav::ratetexttoint(form_.rateField->text().toStdString());
    if (rate < 1 || rate > zav::LARGEST_RATE) {
        addmsg(tr("Cannot play at %1 Hz").arg(rate));
        return;
    }
    guarded([&] {
        if (!prep.readdisk(disk)) {
            addmsg(said(zav::Message{zav::Say::ErrorReadingFile}));
            return;
        }
        QString error;
        player_ = Player::start({prep.databuf().begin(), prep.databuf().end()}, rate,
                                std::uint64_t(disk - 1) * zav::DISK_BYTES, error);
        if (!player_) {
            addmsg(tr("Cannot play: %1").arg(error));
            return;
        }
        connect(player_.get(), &Player::moved, form_.recordingStrip,
                [this](quint64 sample) { form_.recordingStrip->setplaying(sample); });
        connect(player_.get(), &Player::ended, this, &MainWindow::stopplaying);
        updatecontrols();
    });
}

void MainWindow::stopplaying() {
    if (player_) {
        player_->stop();
        // It may be the player's own clock that called: it goes once that call has returned.
        Player* const player = player_.release();
        player->setParent(this);
        player->deleteLater();
    }
    form_.recordingStrip->setplaying(std::nullopt);
    updatecontrols();
}

void MainWindow::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        showerror(saidof(error));
    }
}

void MainWindow::showerror(const QString& error) {
    // The errors come from the library and the activities, in the window's language.
    QMessageBox::critical(this, APPLICATION_TITLE, error, QMessageBox::Ok);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape must not close the window, as it would close a dialog; in a round of Save all it
    // ends the round after the disk of the moment.
    if (event->key() == Qt::Key_Delete && form_.albumList->hasFocus() && !busy() && !albumround()) {
        removealbumrow();
        event->accept();
        return;
    }
    // Enter on the album's list is the list's (its row is open already), not Browse's.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        form_.albumList->hasFocus()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (albumround() && !albumround_->stopping) {
            stopalbumround();
        } else if (saving_ && saving_->isround() && !saving_->stopping()) {
            saving_->stop();
            updatecontrols();
        } else if (player_) {
            stopplaying();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (albumround()) {
        stopalbumround();
        if (!saving_) {
            albumround_.reset(); // an opening is cancelled with the window
        }
    }
    if (saving_) {
        saving_->stop(); // which ends a round at once when its disk is already converted
    }
    if (saving_) {
        updatecontrols();
        if (!closepending_) {
            closepending_ = true;
            addmsg(tr("Closing once the converter has finished"));
        }
        event->ignore();
        return;
    }
    recording_->unload();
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
    QStringList items; // files and folders
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            items << url.toLocalFile();
        }
    }
    event->acceptProposedAction();
    if (!openingallowed() || items.isEmpty()) {
        return;
    }
    // Several, a folder, a playlist or a cue sheet make an album.
    if (!openalbum(items)) {
        openrecording(items.first());
    }
}
