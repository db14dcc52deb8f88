// The window's album: the list of its recordings below the controls, the chosen row's recording
// open as any recording is, and Save all over every recording, each into its folder under result.
#include "korvel/albumtracks.h"
#include "korvel/librarytexts.h"
#include "korvel/loadedrecording.h"
#include "korvel/mainwindow.h"
#include "korvel/qtpath.h"
#include "korvel/savesession.h"
#include "korvel/updown.h"
#include "zav/audio/albumlist.h"
#include "zav/format/clocktime.h"
#include "zav/format/headertext.h"
#include "zav/format/resultlayout.h"
#include "zav/system/ioerror.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Column indexes of the tree, left unscoped so that they pass as plain ints to setText and
// editItem.
enum Column { NAME, TIME, RATE, DISKS };

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// List row n and album row n are the same recording throughout; each handler wired here changes
// both sides so that they stay in step.
void MainWindow::connectalbum() {
    album_ = new AlbumTracks(this);
    connect(album_, &AlbumTracks::changed, this, &MainWindow::showalbumrow);
    connect(album_, &AlbumTracks::measured, this, [this] {
        // The open row again, now with the album's gains.
        if (!busy() && !openedfile_.isEmpty()) {
            addmsg(album_->albumgains() ? tr("The album's loudness is measured")
                                        : said(zav::Message{zav::Say::AlbumLoudnessUnmeasured}));
            loadrecording(openedfile_);
        }
        updatecontrols();
    });
    connect(form_.albumList, &QTreeWidget::currentItemChanged, this, [this] { choosealbumrow(); });
    // Whichever column is double-clicked, the editor opens on the name.
    connect(form_.albumList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { form_.albumList->editItem(item, NAME); });
    // itemChanged also fires when code sets an item's text, so methods that fill the list block
    // its signals; otherwise a name from the tags would come back through renamealbumrow as a
    // typed one.
    connect(form_.albumList, &QTreeWidget::itemChanged, this, &MainWindow::renamealbumrow);
    connect(form_.moveUpButton, &QPushButton::clicked, this, [this] { movealbumrow(-1); });
    connect(form_.moveDownButton, &QPushButton::clicked, this, [this] { movealbumrow(1); });
    connect(form_.removeButton, &QPushButton::clicked, this, &MainWindow::removealbumrow);
    // textEdited fires for keystrokes but not for setText, so filling the field from code renames
    // nothing.
    connect(form_.trackNameField, &QLineEdit::textEdited, this, &MainWindow::albumnametyped);
    connect(recording_, &LoadedRecording::opened, this, &MainWindow::albumrowopened);
    connect(recording_, &LoadedRecording::notopened, this, &MainWindow::albumrowfailed);
}

bool MainWindow::albumopen() const {
    return album_->count() > 0;
}

// Returns false only when the files make no album, so the caller can treat them otherwise; an
// album whose files were all refused is still handled here and gives true.
bool MainWindow::openalbum(const QStringList& files) {
    std::vector<std::filesystem::path> paths;
    for (const QString& file : files) {
        paths.push_back(pathfromqt(file));
    }
    // Asked before forgetrecording, so that a false return leaves the open recording alone.
    if (!zav::makesalbum(paths)) {
        return false;
    }
    forgetrecording();
    const QStringList refused =
        album_->open(paths, zav::ratetexttoint(form_.rateField->text().toStdString()), sound_);
    const QSignalBlocker quiet(form_.albumList);
    form_.albumList->clear();
    for (int row = 0; row < album_->count(); ++row) {
        // The tree given as parent takes ownership and appends the item, so it lands at index row,
        // where showalbumrow looks for it.
        auto* item = new QTreeWidgetItem(form_.albumList);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        showalbumrow(row);
    }
    form_.showalbum(this, true);
    for (const QString& line : refused) {
        addmsg(line);
    }
    if (!albumopen()) {
        closealbum();
        return true;
    }
    form_.albumList->setCurrentItem(form_.albumList->topLevelItem(0));
    // Called by hand because the blocked list does not announce its new current item.
    choosealbumrow();
    return true;
}

void MainWindow::closealbum() {
    album_->clear();
    const QSignalBlocker quiet(form_.albumList);
    form_.albumList->clear();
    form_.showalbum(this, false);
}

// Runs both as the slot for a row's arriving tags or plan and as the redraw after edits. A row
// with neither plan nor refusal keeps its other columns as they are.
void MainWindow::showalbumrow(int row) {
    QTreeWidgetItem* item = form_.albumList->topLevelItem(row);
    // A row may be reported before the list has an item for it.
    if (item == nullptr) {
        return;
    }
    const QSignalBlocker quiet(form_.albumList);
    const AlbumTracks::Track& track = album_->at(row);
    item->setText(NAME, utf8(album_->name(row)));
    item->setToolTip(NAME, QDir::toNativeSeparators(qtpath(track.entry.recording)));
    if (track.scan) {
        item->setText(TIME, utf8(zav::timetext(track.scan->seconds)));
        item->setText(RATE, QString::number(track.scan->rate));
        item->setText(DISKS, QString::number(track.scan->disktotal));
    } else if (!track.refused.isEmpty()) {
        // Marked where the row is, with its reason on every column.
        item->setText(TIME, tr("Cannot be read"));
        form_.fitalbumtime(item->text(TIME));
        for (const int column : {NAME, TIME, RATE, DISKS}) {
            item->setToolTip(column, track.refused);
        }
    }
    // While a round runs, the name field is left to choosealbumrow and albumrowopened.
    if (form_.albumList->currentItem() == item && !albumround()) {
        form_.trackNameField->setText(utf8(album_->name(row)));
    }
}

void MainWindow::choosealbumrow() {
    const int row = form_.albumList->indexOfTopLevelItem(form_.albumList->currentItem());
    // With no current item the index is -1. A busy window ignores the choice, except in a round,
    // which is busy itself and opens its rows through here.
    if (row < 0 || (busy() && !albumround())) {
        return;
    }
    const AlbumTracks::Track& track = album_->at(row);
    part_ = track.entry.part;
    // Until the row is open the window shows none of the previous row's figures.
    form_.diskSelector->setMinimum(0);
    form_.diskSelector->setPosition(0);
    form_.diskSelector->setMaximum(0);
    form_.diskInfoBox->clear();
    form_.timeField->clear();
    // Every recording of the album at the album's rate, whichever was opened before.
    form_.rateField->setText(QString::number(album_->rate()));
    loadrecording(qtpath(track.entry.recording));
    // Written after loadrecording, so the album's name for the row is what the field holds on
    // return.
    form_.trackNameField->setText(utf8(album_->name(row)));
}

void MainWindow::renamealbumrow(QTreeWidgetItem* item, int column) {
    const int row = form_.albumList->indexOfTopLevelItem(item);
    if (row < 0) {
        return;
    }
    if (column != NAME) {
        // Puts the album's own values back over the edit; showalbumrow blocks the list's signals,
        // so this does not call itself again.
        showalbumrow(row); // only the name is the person's to change
        return;
    }
    album_->rename(row, item->text(NAME).toStdString());
    if (item == form_.albumList->currentItem()) {
        form_.trackNameField->setText(item->text(NAME));
    }
}

void MainWindow::albumnametyped(const QString& text) {
    QTreeWidgetItem* item = form_.albumList->currentItem();
    if (!albumopen() || item == nullptr) {
        return;
    }
    // Without the block, setText would reach renamealbumrow, which would rewrite the field while
    // the person types in it.
    const QSignalBlocker quiet(form_.albumList);
    album_->rename(form_.albumList->indexOfTopLevelItem(item), text.toStdString());
    item->setText(NAME, text);
}

void MainWindow::movealbumrow(int step) {
    const int from = form_.albumList->indexOfTopLevelItem(form_.albumList->currentItem());
    const int to = from + step;
    // Both ends need the test: row 0 moved up gives to = -1, and no current row (from = -1) moved
    // down gives to = 0, which alone would pass.
    if (from < 0 || to < 0 || to >= album_->count()) {
        return;
    }
    album_->move(from, to);
    // Taking the item out shifts the current row for a moment; unblocked, that would open a
    // neighbouring recording.
    const QSignalBlocker quiet(form_.albumList);
    QTreeWidgetItem* item = form_.albumList->takeTopLevelItem(from);
    form_.albumList->insertTopLevelItem(to, item);
    form_.albumList->setCurrentItem(item);
    // The numbers, and so the names from the tags, follow the places.
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
        // Only the rows between the two places change number: moving row 3 to 2 redraws 2 and 3.
        showalbumrow(row);
    }
    form_.trackNameField->setText(utf8(album_->name(to)));
}

void MainWindow::removealbumrow() {
    const int row = form_.albumList->indexOfTopLevelItem(form_.albumList->currentItem());
    if (row < 0) {
        return;
    }
    album_->remove(row);
    {
        const QSignalBlocker quiet(form_.albumList);
        // takeTopLevelItem hands the item over to the caller, so it must be deleted here.
        delete form_.albumList->takeTopLevelItem(row);
        for (int each = row; each < album_->count(); ++each) {
            showalbumrow(each);
        }
    }
    if (!albumopen()) {
        closealbum();
        forgetrecording();
        return;
    }
    // The album's gains come from all its recordings together, so they need measuring again only
    // when the sound uses them.
    if (sound_.albumloudness && sound_.level.loudness) {
        album_->replan(album_->rate(), sound_); // the album's loudness without it
    }
    // The row that moved up takes the place; after the last of three rows (row 2) goes, min(2, 1)
    // gives row 1.
    form_.albumList->setCurrentItem(
        form_.albumList->topLevelItem(std::min(row, album_->count() - 1)));
}

void MainWindow::savealbum(Goal goal) {
    // Must be set before choosealbumrow, which turns away a busy window unless a round is on.
    albumround_ = AlbumRound{};
    albumround_->goal = goal;
    // If row 0 is already current no signal would come, and if it is not, the signal would open it
    // a second time; blocking it and calling choosealbumrow opens it once in both cases.
    const QSignalBlocker quiet(form_.albumList);
    form_.albumList->setCurrentItem(form_.albumList->topLevelItem(0));
    choosealbumrow();
    updatecontrols();
}

void MainWindow::albumrowopened() {
    // The opening flag marks a load the round is waiting for; it is cleared below, so a further
    // opened signal for the same row does not save it twice.
    if (!albumround_ || !albumround_->opening) {
        return;
    }
    albumround_->opening = false;
    // After the lines of the opening (its warnings), and with the row's name in the field.
    QTimer::singleShot(0, this, [this] {
        // The round may have ended between the signal and this deferred call.
        if (!albumround_) {
            return;
        }
        // Stop pressed during the load takes effect here, before anything of this row is saved.
        if (albumround_->stopping) {
            endalbumround(true);
            return;
        }
        const int row = albumround_->row;
        addmsg(tr("Recording %1 of %2: %3")
                   .arg(row + 1)
                   .arg(album_->count())
                   .arg(utf8(album_->name(row))));
        form_.trackNameField->setText(utf8(album_->name(row)));
        if (albumround_->goal != Goal::Script) {
            // The count rises only after addopenfloppies returns, so a row that throws is not
            // counted as saved; the round moves on to the next row all the same.
            guarded([&] {
                addopenfloppies(zav::withoutnumber(album_->name(row), album_->number(row)),
                                album_->folder(row));
                ++albumround_->saved;
            });
            albumgoeson(true);
            return;
        }
        // Only starts the save; the round advances when albumgoeson is called for its end.
        startsaving()->saveall(1);
        updatecontrols();
    });
}

// A recording that cannot be opened is noted for the summary and skipped, not allowed to end the
// round. The step is deferred so that the next load does not begin inside this one's signal.
void MainWindow::albumrowfailed() {
    if (!albumround_ || !albumround_->opening) {
        return;
    }
    albumround_->notopened << utf8(album_->name(albumround_->row));
    QTimer::singleShot(0, this, [this] { albumgoeson(true); });
}

// Moves the round to its next row or ends it; the result tells the caller whether a round was on
// at all. With three recordings, row 2 is the last, as 2 + 1 reaches the count.
bool MainWindow::albumgoeson(bool succeeded) {
    if (!albumround_) {
        return false;
    }
    AlbumRound& round = *albumround_;
    if (!succeeded || round.stopping || round.row + 1 >= album_->count()) {
        endalbumround(succeeded);
        return true;
    }
    ++round.row;
    // Set before the row is chosen, so that albumrowopened and albumrowfailed recognise the answer
    // however soon it comes.
    round.opening = true;
    const QSignalBlocker quiet(form_.albumList);
    form_.albumList->setCurrentItem(form_.albumList->topLevelItem(round.row));
    choosealbumrow();
    return true;
}

void MainWindow::endalbumround(bool succeeded) {
    // Copied, then reset first, so that what follows already finds no round on while the totals
    // remain for the summary.
    const AlbumRound round = *albumround_;
    albumround_.reset();
    const int count = album_->count();
    if (round.goal != Goal::Script) {
        handfloppies(round.goal);
    }
    // tr fills %n with the count and picks the plural form; arg then fills %1 with the number
    // saved.
    QString summary = tr("Album: %1 of %n recordings saved", nullptr, count).arg(round.saved);
    if (!round.notopened.isEmpty()) {
        summary += tr("; not opened: %1").arg(round.notopened.join(", "));
    }
    addmsg(summary);
    if (round.saved > 0 && round.goal == Goal::Script) {
        addmsg(tr("Result in %1").arg(utf8(zav::displaypath(workdir_ / zav::RESULT_FOLDER))));
    }
    endwait(succeeded);
}

void MainWindow::stopalbumround() {
    if (albumround_) {
        // Only a request: the round ends at its next step, in albumrowopened or albumgoeson.
        albumround_->stopping = true;
    }
    if (saving_ && saving_->isround()) {
        saving_->stop();
    }
    updatecontrols();
}
