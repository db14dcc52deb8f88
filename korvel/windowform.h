// The window's controls: where each sits, its name (tests find it by its name), its label (the
// name screen readers say), its tooltip and the tab order. The window fills one of these and
// gives the controls their behaviour.
#pragma once

#include <QCoreApplication>

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QPushButton;
class RecordingStrip;
class UpDown;

struct WindowForm {
    Q_DECLARE_TR_FUNCTIONS(WindowForm)

public:
    // Makes the controls on window, puts them in their places and sets the window's title, font,
    // size and place.
    void setup(QDialog* window);
    // Shows the album's list and its buttons below the window's controls, the window grown for
    // them, or hides them and gives the window its size of one recording.
    void showalbum(QDialog* window, bool shown) const;
    // Gives the album's columns of figures their own widths again.
    void fitalbumcolumns() const;
    // Widens the album's time column, the name's column giving the room, until text fits (a
    // row's mark where its time would be).
    void fitalbumtime(const QString& text) const;
    // Shrinks the disk info box's font until its text fits: long disk numbers of long waves.
    void fitinfobox() const;
    // Shrinks a button's font where its text (a translation) is longer than its place; called
    // whenever a button's text changes.
    void fittexts() const;

    QLineEdit* sourceField = nullptr;
    QPushButton* browseButton = nullptr;
    QLineEdit* trackNameField = nullptr;
    QLineEdit* timeField = nullptr;
    QLineEdit* rateField = nullptr;
    UpDown* diskSelector = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* saveAllButton = nullptr;
    QPushButton* soundButton = nullptr;
    QPushButton* playButton = nullptr;
    RecordingStrip* recordingStrip = nullptr;
    QListWidget* reportList = nullptr;
    QLabel* diskInfoBox = nullptr;
    QPushButton* gotekButton = nullptr; // its menu: the names in playing order, or index names
    QAction* gotekOrderAction = nullptr;
    QAction* gotekIndexAction = nullptr;
    QPushButton* greaseweazleButton = nullptr;
    // An album's recordings: name, time, rate, disks; shown only for an album.
    QTreeWidget* albumList = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;
    QPushButton* removeButton = nullptr;

private:
    QLabel* albumLabel_ = nullptr;
};
