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

#include <QFileDialog>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

constexpr const char* FLOPPY_FOLDER_PREFIX = "korvel-floppies-";

QString chosenfolder(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title);
}

} // namespace

void MainWindow::savefloppies(Goal goal) {
    const QString title = goal == Goal::Greaseweazle ? tr("Folder for Greaseweazle")
                                                     : tr("Folder for the Gotek's images");
    const QString folder = (folderpicker_ ? folderpicker_ : chosenfolder)(this, title);
    if (folder.isEmpty()) {
        return;
    }
    guarded([&] {
        floppytarget_ = pathfromqt(folder);
        floppywork_ = std::make_unique<zav::TemporaryFolder>(FLOPPY_FOLDER_PREFIX);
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
        if (name == zav::DEFAULT_TRACK_NAME) {
            name = zav::displaypath(pathfromqt(openedfile_).stem());
        }
        addopenfloppies(name, {});
        handfloppies(goal);
    });
}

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
    floppies_.clear();
    floppywork_.reset();
}
