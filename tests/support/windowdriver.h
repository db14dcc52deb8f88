// Drives the korvel window as a person would, for the suites that test it: the window made on a
// work folder, Browse answered by a stand-in for the open-file dialog, the controls found by
// their names, the message list and the info box read, the error box answered.
#pragma once

#include "korvel/mainwindow.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

namespace testing_support {

class WindowDriver {
public:
    // Makes the window on workdir and shows it, the sound choice at its first start's; Browse
    // then opens what picked names.
    void openwindow(const std::filesystem::path& workdir);

    template <typename T> T* child(const char* name) const { return form->findChild<T*>(name); }
    // The lines of the message list.
    QStringList messages() const;
    // The last line of the message list, or nothing.
    QString lastmessage() const;
    QString infobox() const;
    // Browse, the picker answering file.
    void browse(const std::filesystem::path& file);
    // A click on the button of that name.
    void click(const char* button);
    void clickarrow(bool up);
    // Answers the next error box; returns its caption, text, whether Ok is its only button and
    // whether it is a critical one, once it has been answered.
    std::shared_ptr<QStringList> answererrorbox();
    // Opens the Sound dialog, lets set change its controls (found by name) and presses OK.
    void choosesound(const std::function<void(QDialog& dialog)>& set);

protected:
    std::unique_ptr<MainWindow> form;
    int picks = 0;  // how often the open-file dialog was shown
    QString picked; // what it answers
};

// Why the control's text does not fit where it is drawn, with the font it has: a line wider
// than its place (a button's frame or a label's contents), or a label's lines taller than its
// contents; empty when it fits.
QString clippedtext(QWidget* control);

// A path as Qt gives it to a person.
QString qpath(const std::filesystem::path& path);

} // namespace testing_support
