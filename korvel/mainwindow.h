// The korvel window: pick a wave, read its scan, choose a disk, edit the header texts, Save.
#pragma once

#include "korvel/importjob.h"
#include "korvel/player.h"
#include "korvel/scripthandover.h"
#include "zav/audio/recordingload.h"
#include "zav/system/temporaryfolder.h"
#include "zav/write/diskprep.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QTimer;
class RecordingStrip;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class UpDown;

class MainWindow : public QDialog {
    Q_OBJECT

public:
    // Shows the open-file dialog: returns the chosen file or an empty text; selectedfilter holds
    // the filter to start with and receives the one chosen.
    using FilePicker = std::function<QString(QWidget* parent, const QString& startfile,
                                             const QString& filter, QString* selectedfilter)>;

    static constexpr const char* APPLICATION_TITLE = "KORVEL";
    static constexpr const char* SAVE_ALL = "Save &all";
    static constexpr const char* STOP_AFTER_THIS_DISK = "Stop after this &disk";
    static constexpr const char* PLAY = "&Play";
    static constexpr const char* STOP_PLAYING = "Sto&p";
    static constexpr const char* WAVE_FILTER = "Wave files (*.wav);;All files (*)";

    // workdir is the folder korvel works in: where the transfer file is written and the
    // converter script lies.
    explicit MainWindow(std::filesystem::path workdir, QWidget* parent = nullptr);
    // Stops an import still running; its temporary wave goes with the window.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void setfilepicker(FilePicker picker) { picker_ = std::move(picker); }

    // Opens a recording as Browse does once it is chosen: handed over on the command line, dropped
    // on the window or its program's icon, or chosen with Open with. Of several, the first is
    // opened and one line says the rest were not; one line for each unknown option says how a
    // file whose name starts with "-" is named.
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
    void diskinfoprint();

private:
    // A round of Save all: the disks from first to last, one run of the script after another.
    struct SaveRound {
        int first;
        int last;
        int next;                  // the disk being saved, or the next one
        int converted = 0;         // disks whose run has converted them
        bool stopping = false;     // ends once the current run has finished
        bool transfergone = false; // the disk of the moment is converted, its run goes on
        std::optional<std::filesystem::file_time_type> since{}; // the first transfer file's time
    };
    // How a Save of one disk ended.
    enum class SaveEnd { Converted, NotSaved, NotFound, NotStarted, Failed };

    void buildcontrols();
    // Opens file as Browse does once it is chosen; note, when given, follows the "Opening" line.
    void openrecording(const QString& file, const std::string& note = {});
    // Writes the transfer file of disk and starts a run of the script, waitline on the list:
    // nothing while the run goes on (handover_finished follows), else how the Save ended at
    // once (NotSaved: the wave could not be read, said on the list or in an error box).
    std::optional<SaveEnd> startsave(int disk, const std::string& waitline);
    void saveended(SaveEnd ended);
    void nextinround();
    void roundrunended(SaveEnd ended);
    void stopround();
    void transfergone();
    void endround(const std::string& summary, bool succeeded = true);
    // The one end of every wait for the script: the controls back, the focus where it was, and
    // a close asked for meanwhile, unless the wait ended in a failure.
    void endwait(bool succeeded);
    void set_save_all_button(const char* text, const char* tooltip);
    std::string roundtext(int disk) const;
    static std::string notsavedtext(int disk);
    static std::string failuretext(SaveEnd ended);
    bool busy() const;
    // Plays disk from its start at the Rate field's rate, stopping what played.
    void startplaying(int disk);
    void stopplaying();
    void playtick();
    void choosedisk(int disk);
    // Stops playing, empties the list and the strip and lets go of the wave.
    void forgetrecording();
    void addmsg(const std::string& text);
    void clearmsg();
    void showscan(const zav::WaveScan& scan);
    void showloaded(const zav::DiskPrep::Loaded& loaded);
    void startimport(const std::filesystem::path& recording, const zav::RecordingPlan& plan);
    void importprogress(int percent);
    void importfinished(ImportJob::Result result, const QString& error);
    void stopimport();
    // Says where the result lies when the files of disk were written since then.
    void show_result_folder(int disk, std::filesystem::file_time_type since);
    void setbusy(bool busy);
    void handover_finished(ScriptHandOver::Outcome outcome, const QString& output);
    // Runs a handler's work; an error ends it and shows the error box.
    void guarded(const std::function<void()>& work);

    QLineEdit* sourceField;
    QPushButton* browseButton;
    QLineEdit* trackNameField;
    QLineEdit* timeField;
    QLineEdit* rateField;
    UpDown* diskSelector;
    QPushButton* saveButton;
    QPushButton* saveAllButton;
    QCheckBox* normaliseBox;
    QPushButton* playButton;
    RecordingStrip* recordingStrip;
    QListWidget* reportList;
    QLabel* diskInfoBox;

    zav::DiskPrep prep_;
    std::filesystem::path workdir_;
    QPointer<ScriptHandOver> handover_; // the run this window waits for, if any
    QPointer<QWidget> focusbeforewait_;
    int saveddisk_ = 0;
    std::filesystem::file_time_type savedat_;
    // A recording that is not an 8-bit mono wave is imported into a wave in a folder of its own.
    std::unique_ptr<zav::TemporaryFolder> importfolder_;
    std::filesystem::path importedwave_;
    QPointer<ImportJob> importjob_;
    QListWidgetItem* progressline_ = nullptr; // the import's percentage, while it runs
    std::string conversionline_;
    QStringList levellines_;
    FilePicker picker_;
    QString lastfile_;
    QString lastfilter_;
    bool closepending_ = false;
    std::optional<SaveRound> round_;
    std::unique_ptr<Player> player_; // the disk being played, if any
    QTimer* playtimer_;              // notices the end of playing, moves the strip's marker
    int playingdisk_ = 0;
};
