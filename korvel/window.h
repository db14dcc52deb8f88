// The korvel window: pick a wave, read its scan, choose a disk, edit the header texts, Save.
#pragma once

#include "converter.h"
#include "diskprep.h"
#include "windowops.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class UpDown;

// A path typed or chosen in the window, in the platform's file-name encoding.
std::filesystem::path pathfromqt(const QString& text);

class TForm1 : public QDialog, public korvel::WindowOps {
    Q_OBJECT

public:
    // Shows the open-file dialog: returns the chosen file or an empty text; selectedfilter holds
    // the filter to start with and receives the one chosen.
    using FilePicker = std::function<QString(QWidget* parent, const QString& startfile,
                                             const QString& filter, QString* selectedfilter)>;

    static constexpr const char* APPLICATION_TITLE = "KORVEL";
    static constexpr const char* WAVE_FILTER = "Wave files (*.wav);;All files (*)";

    // programdir is the folder of the korvel program, where the transfer file is written and
    // the converter script lies.
    explicit TForm1(std::filesystem::path programdir, QWidget* parent = nullptr);

    void setfilepicker(FilePicker picker) { picker_ = std::move(picker); }
    korvel::DiskPrep& diskprep() { return prep_; }

    // Window operations.
    void addmsg(const std::string& text) override;
    void clearmsg() override;
    void diskinfoprint() override;
    std::string edit1text() const override;
    std::string edit2text() const override;
    std::string edit3text() const override;
    std::string edit4text() const override;
    void setedit3text(const std::string& text) override;
    void setedit4text(const std::string& text) override;
    int updownposition() const override;
    void setupdownmin(int value) override;
    void setupdownposition(int value) override;
    void setupdownmax(int value) override;

    // Handlers.
    void FormCreate();
    void Button1Click();
    void UpDown1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildcontrols();
    void setbusy(bool busy);
    void converterfinished(Converter::Outcome outcome, const QString& output);
    // Runs a handler's work; an error ends it and shows the error box.
    void guarded(const std::function<void()>& work);

    QLineEdit* Edit1;
    QPushButton* Button1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    UpDown* UpDown1;
    QPushButton* Button2;
    QListWidget* ListBox1;
    QLabel* StaticText1;

    korvel::DiskPrep prep_;
    std::filesystem::path programdir_;
    QPointer<Converter> converter_; // the run this window waits for, if any
    QPointer<QWidget> focusbeforewait_;
    FilePicker picker_;
    QString lastfile_;
    QString lastfilter_;
    bool closepending_ = false;
};
