// The window's floppies for the hardware: every floppy of the open recording, or of every
// recording of the album in turn, as TRD images into a folder the person picks, for a Gotek drive
// or with Greaseweazle's scripts: the files zavconv's --gotek and --greaseweazle write.
#include "korvel/albumtracks.h"
#include "korvel/loadedrecording.h"
#include "korvel/mainwindow.h"
#include "korvel/qtpath.h"
#include "zav/format/resultlayout.h"
#include "zav/format/systemtexts.h"
#include "zav/format/textencoding.h"
#include "zav/format/trackname.h"
#include "zav/system/ioerror.h"
#include "zav/write/diskrange.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>

namespace {

constexpr const char* FLOPPY_FOLDER_PREFIX = "korvel-floppies-";

// Used when folderpicker_ is empty. Qt returns an empty string when the dialog is cancelled, and
// savefloppies() then stops before it changes anything.
QString chosenfolder(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title);
}

// Cancel is the default button, so pressing Enter keeps the earlier set; an answer other than Yes
// counts as a no.
bool askedtoreplace(QWidget* parent, const QString& folder, int files) {
    return QMessageBox::question(
               parent, MainWindow::APPLICATION_TITLE,
               MainWindow::tr("%1 holds the floppies of an earlier set (files: %2). Replace that "
                              "set with the new one?")
                   .arg(folder)
                   .arg(files),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

} // namespace

// Puts its questions first and keeps the answers in members, which addopenfloppies() and
// handfloppies() read later: the target, whether to replace, the work folder and the list of
// floppies. An open album goes on through savealbum(); a single recording is finished here.
void MainWindow::savefloppies(Goal goal) {
    const QString title = goal == Goal::Greaseweazle ? tr("Folder for Greaseweazle")
                                                     : tr("Folder for the Gotek's images");
    const QString folder = (folderpicker_ ? folderpicker_ : chosenfolder)(this, title);
    if (folder.isEmpty()) {
        return;
    }
    guarded([&] {
        // Two sets never sort into one another: an earlier one goes only when the person says so.
        const auto earlier = static_cast<int>(zav::floppysetfiles(pathfromqt(folder)).size());
        const QString shown = QDir::toNativeSeparators(folder);
        if (earlier > 0 &&
            !(replaceasker_ ? replaceasker_ : askedtoreplace)(this, shown, earlier)) {
            addmsg(tr("Nothing written: %1 holds the floppies of an earlier set").arg(shown));
            return;
        }
        // Only a note for handfloppies(). A single recording's earlier set stays in place until
        // the new floppies are made, so a disk that fails on the way leaves it whole.
        replaceearlier_ = earlier > 0;
        floppytarget_ = pathfromqt(folder);
        floppywork_ = std::make_unique<zav::TemporaryFolder>(FLOPPY_FOLDER_PREFIX);
        // Emptied here as well as in handfloppies(), which a run that threw in addopenfloppies()
        // never reached.
        floppies_.clear();
        if (albumopen()) {
            savealbum(goal);
            return;
        }
        if (!recording_->prep().hasdisk(1)) {
            return;
        }
        // One recording: named as its disks are, or for its file where no name was typed.
        std::string name = form_.trackNameField->text().toStdString();
        // With the default name still in the field, "song.live.wav" gives "song.live". This name
        // goes to the floppies only; the disk headers take the field's text as it stands.
        if (name == zav::DEFAULT_TRACK_NAME) {
            name = zav::displaypath(pathfromqt(openedfile_).stem());
        }
        addopenfloppies(name, {});
        handfloppies(goal);
    });
}

// Writes the open recording's disks into the work folder, then adds the floppies made from them to
// floppies_. With an empty folder the disks go straight to RESULT_FOLDER, otherwise to a place of
// their own below it, so that several recordings can share one work folder.
void MainWindow::addopenfloppies(const std::string& name, const std::string& folder) {
    zav::DiskPrep& prep = recording_->prep();
    const zav::HeaderTexts texts{form_.trackNameField->text().toStdString(),
                                 form_.timeField->text().toStdString(),
                                 form_.rateField->text().toStdString()};
    std::filesystem::path resultdir = floppywork_->path() / zav::RESULT_FOLDER;
    if (!folder.empty()) {
        resultdir /= zav::pathfromtext(folder);
    }
    std::filesystem::create_directories(resultdir.parent_path());
    zav::DiskWriter writer(resultdir, {true, false});
    // Covers the whole set, from disk 1 to the last. A value in shortof means that the wave ran
    // out, and the throw keeps an incomplete set from reaching addfloppies().
    const std::optional<int> shortof =
        zav::writediskrange(prep, texts, writer, 1, prep.disktotal(),
                            [](int, const std::vector<std::filesystem::path>&) {});
    if (shortof) {
        throw zav::IoError(zav::Say::CannotRead, prep.wavepath(), "ends before a disk");
    }
    zav::addfloppies(floppies_, resultdir, zav::filesafe(name), 1, prep.disktotal());
}

void MainWindow::handfloppies(Goal goal) {
    guarded([&] {
        if (floppies_.empty()) {
            return;
        }
        const QString target = QString::fromStdString(zav::displaypath(floppytarget_));
        if (replaceearlier_) {
            // The earlier set goes before the new one is written, so that the two never lie in the
            // folder together.
            const auto removed = static_cast<int>(zav::removefloppyset(floppytarget_));
            addmsg(tr("Removed the earlier set of floppies from %1 (files: %2)")
                       .arg(target)
                       .arg(removed));
        }
        if (goal != Goal::Greaseweazle) {
            zav::writegotek(floppies_, floppytarget_, goal == Goal::GotekIndex);
            addmsg(tr("Gotek: %n floppies in %1", nullptr, static_cast<int>(floppies_.size()))
                       .arg(target));
        } else {
            zav::write_greaseweazle(floppies_, floppytarget_);
            addmsg(tr("Greaseweazle: %n floppies and the scripts that write them in %1", nullptr,
                      static_cast<int>(floppies_.size()))
                       .arg(target));
        }
    });
    // Outside the lambda, so the early return for an empty list comes through here too. The work
    // folder is given up only now because floppies_ was built from the disks in it.
    floppies_.clear();
    floppywork_.reset();
}
