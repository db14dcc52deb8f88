// The korvel window: pick a wave, read its scan, choose a disk, edit the header texts, Save. It
// gives the controls their behaviour; opening, saving and playing are each an object of their own
// (LoadedRecording, SaveSession, Player), which the window starts, listens to and shows.
#pragma once

#include "korvel/soundchoice.h"
#include "korvel/windowform.h"
#include "zav/audio/recordingpart.h"
#include "zav/system/temporaryfolder.h"
#include "zav/write/floppyset.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AlbumTracks;
class LoadedRecording;
class Player;
class SaveSession;
class QDragEnterEvent;
class QDropEvent;
class QListWidgetItem;
class QTreeWidgetItem;

namespace zav {
struct WaveScan;
}

class MainWindow : public QDialog {
    Q_OBJECT

public:
    // Shows the open-file dialog: returns the chosen files (several make an album) or none;
    // selectedfilter holds the filter to start with and receives the one chosen.
    using FilePicker = std::function<QStringList(QWidget* parent, const QString& startfile,
                                                 const QString& filter, QString* selectedfilter)>;

    static constexpr const char* APPLICATION_TITLE = "KORVEL";
    // Texts that change, translated where they are shown.
    static constexpr const char* SAVE_ALL = QT_TR_NOOP("Save &all");
    static constexpr const char* STOP_AFTER_THIS_DISK = QT_TR_NOOP("Stop after this &disk");
    static constexpr const char* PLAY = QT_TR_NOOP("&Play");
    static constexpr const char* STOP_PLAYING = QT_TR_NOOP("Sto&p");
    static constexpr const char* WAVE_FILTER =
        QT_TR_NOOP("Wave files (*.wav);;Recordings and albums (*.wav *.flac *.mp3 *.ogg *.opus "
                   "*.aif *.aiff *.m3u *.m3u8 *.cue);;All files (*)");

    // workdir is the folder korvel works in: where the transfer file is written and the
    // converter script lies.
    explicit MainWindow(std::filesystem::path workdir, QWidget* parent = nullptr);
    // Stops an import still running; its temporary wave goes with the window.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void setfilepicker(FilePicker picker) { picker_ = std::move(picker); }
    // Shows the choose-folder dialog: returns the folder chosen or an empty text.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& title)>;
    void setfolderpicker(FolderPicker picker) { folderpicker_ = std::move(picker); }
    // Asks whether the earlier set of floppies in a folder (files many) may be replaced.
    using ReplaceAsker = std::function<bool(QWidget* parent, const QString& folder, int files)>;
    void setreplaceasker(ReplaceAsker asker) { replaceasker_ = std::move(asker); }

    // Opens a recording as Browse does once it is chosen: handed over on the command line, dropped
    // on the window or its program's icon, or chosen with Open with. Several recordings, a
    // folder, a playlist or a cue sheet open as an album. One line for each unknown option says
    // how a file whose name starts with "-" is named.
    void openrecordings(const QStringList& files, const QStringList& unknownoptions = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void browse();
    void save();
    void saveall();
    void play();
    // The Sound dialog: a new sound is remembered, and the open recording imported again for a
    // new sound or part.
    void choosesound();
    // The strip's selection said as the pointer drags, in a line of the list that follows it.
    void showselection();
    // Only the strip's selection becomes disks: the recording opened again for that part.
    void keepselection();

private:
    void connectcontrols();
    // Every control's enabled state and changing text, from what opens, saves and plays.
    void updatecontrols();
    bool busy() const;

    // Whether a recording may be opened now: not while one is imported or saved, which a line
    // says. Browse is disabled then; a drop or a recording handed over asks here.
    bool openingallowed();
    // Opens file as Browse does once it is chosen, whole; note, when given, follows the
    // "Opening" line.
    void openrecording(const QString& file, const QString& note = {});
    // Opens file again, or for the first time, with the part and the sound chosen now.
    void loadrecording(const QString& file, const QString& note = {});
    // Stops playing, empties the list and the strip and lets go of the wave.
    void forgetrecording();
    void showscan(const zav::WaveScan& scan);
    void showimport();
    void showprogress(int percent);
    void showimportended();

    // A Save or a round of Save all, from the chosen disk's moment on.
    SaveSession* startsaving();
    void savefinished(bool succeeded);
    // The one end of every wait for the script: the controls back, the focus where it was, and
    // a close asked for meanwhile, unless the wait ended in a failure.
    void endwait(bool succeeded);

    // Plays disk from its start at the Rate field's rate, stopping what played.
    void startplaying(int disk);
    void stopplaying();

    // A click on the strip chooses disk, as the arrows would.
    void choosedisk(int disk);
    void movetodisk(int disk);
    // The steps of another disk chosen (an arrow, the strip, a round of Save all): shade it on
    // the strip, play it from its start if one was playing, show it in the info box.
    void diskchanged();
    void diskinfoprint();

    // An album (korvel/albumwindow.cpp): its list below the window, the recording of the chosen
    // row open as any recording is, and Save all saving every disk of every recording, each
    // into its folder under result.
    void connectalbum();
    bool albumopen() const;
    // Opens files as an album when they make one; false when they do not.
    bool openalbum(const QStringList& files);
    void closealbum();
    void showalbumrow(int row);
    void choosealbumrow();
    void renamealbumrow(QTreeWidgetItem* item, int column);
    void movealbumrow(int step);
    void removealbumrow();
    void albumnametyped(const QString& text);
    // What a round over the album does with each recording: its disks through the converter
    // script, or its floppies for a Gotek drive (named in playing order, or by the drive's index
    // names) or Greaseweazle.
    enum class Goal { Script, Gotek, GotekIndex, Greaseweazle };
    // A round over the album: each row opened in turn, all its disks saved for the goal.
    void savealbum(Goal goal);
    void albumrowopened();
    void albumrowfailed();
    // The round goes on after a recording's disks (or its failure to open).
    bool albumgoeson(bool succeeded);
    void endalbumround(bool succeeded);
    bool albumround() const { return albumround_.has_value(); }
    void stopalbumround();

    // Floppies for the hardware (korvel/floppywindow.cpp): every floppy of the recording or the
    // album into a folder the person picks, as zavconv's --gotek and --greaseweazle write them.
    void savefloppies(Goal goal);
    // The open recording's floppies, in TRD images under the round's temporary folder.
    void addopenfloppies(const std::string& name, const std::string& folder);
    void handfloppies(Goal goal);

    // A line for the list, in the window's language (a message of the library goes through
    // said() first).
    void addmsg(const QString& text);
    void clearmsg();
    // Runs a handler's work; an error ends it and shows the error box.
    void guarded(const std::function<void()>& work);
    void showerror(const QString& error);

    WindowForm form_;
    std::filesystem::path workdir_;
    LoadedRecording* recording_;
    QPointer<SaveSession> saving_;             // the Save or round of the moment, if any
    std::unique_ptr<Player> player_;           // the disk being played, if any
    QPointer<QWidget> focusbeforebusy_;        // given back once the controls act again
    QListWidgetItem* progressline_ = nullptr;  // the import's percentage, while it runs
    QListWidgetItem* selectionline_ = nullptr; // what the strip's selection holds
    FilePicker picker_;
    QString lastfile_;   // where the file dialog starts
    QString openedfile_; // the recording opened last (its part refused or not); none after a
                         // Browse that chose nothing
    QString lastfilter_;
    bool closepending_ = false;
    SoundChoice sound_;     // how the next import makes the sound
    zav::PartRequest part_; // which part of the open recording becomes disks
    AlbumTracks* album_;
    struct AlbumRound {
        Goal goal = Goal::Script;
        int row = 0;
        int saved = 0;         // recordings whose every disk was saved
        QStringList notopened; // the rows' names that could not be opened
        bool opening = true;   // the row's recording is being opened
        bool stopping = false;
    };
    std::optional<AlbumRound> albumround_;
    FolderPicker folderpicker_;
    ReplaceAsker replaceasker_;
    bool replaceearlier_ = false;        // the earlier set in floppytarget_ goes before the new one
    std::filesystem::path floppytarget_; // the folder the floppies go into
    std::unique_ptr<zav::TemporaryFolder> floppywork_; // their images on their way there
    std::vector<zav::Floppy> floppies_;
};
