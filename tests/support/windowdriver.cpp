/*
 * Works the window through simulated mouse clicks and reads the results back from its widgets.
 * openwindow comes first, since the other methods of the driver look up children of the window it
 * makes. A modal dialog holds up the click that opens it, so its answer is prepared beforehand: a
 * polling timer fires inside the dialog's own event loop, finds the active modal widget and
 * presses its button. The text measuring stands apart and needs only a control.
 */
#include "windowdriver.h"

#include "korvel/soundchoice.h"
#include "korvel/updown.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace testing_support {

namespace {

constexpr int ERROR_BOX_POLL_MILLISECONDS = 10;

} // namespace

// Stops at the first line that is too wide. Height is checked for labels only, and a control that
// is neither a push button nor a label counts as fitting.
QString clippedtext(QWidget* control) {
    constexpr int BUTTON_FRAME = 6; // a button's frame, both sides of its text
    QString text;
    QRect room = control->rect();
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        // The mnemonic mark is not drawn as a character, so it must not add to the width.
        text = button->text().remove('&');
        // A button with a menu draws its arrow beside the text.
        const int arrow =
            button->menu() != nullptr
                ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button)
                : 0;
        room.setWidth(room.width() - BUTTON_FRAME - arrow);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
        room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                              -label->margin());
    } else {
        return {};
    }
    const QFontMetrics metrics(control->font());
    const QStringList lines = text.split('\n');
    for (const QString& line : lines) {
        if (const int needed = metrics.horizontalAdvance(line); needed > room.width()) {
            return QString("%1: \"%2\" needs %3 pixels of width, has %4")
                .arg(control->objectName(), line)
                .arg(needed)
                .arg(room.width());
        }
    }
    // The spacing counts between lines only: two lines with spacing 15 and font height 14 need 15
    // + 14 = 29 pixels.
    const int height =
        metrics.lineSpacing() * (static_cast<int>(lines.size()) - 1) + metrics.height();
    if (qobject_cast<QLabel*>(control) != nullptr && height > room.height()) {
        return QString("%1: %2 lines need %3 pixels of height, have %4")
            .arg(control->objectName())
            .arg(lines.size())
            .arg(height)
            .arg(room.height());
    }
    return {};
}

QString qpath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

void WindowDriver::openwindow(const std::filesystem::path& workdir) {
    // The settings of the tests, never the user's: each window starts as on a first start.
    QStandardPaths::setTestModeEnabled(true);
    // Test mode has to be on by now, so that this reset goes to the tests' settings.
    remember_sound(SoundChoice{});
    form = std::make_unique<MainWindow>(workdir);
    picks = 0;
    // The picker reads picked when it is called, so a test may change it between clicks; an empty
    // one stands for a cancelled dialog.
    form->setfilepicker([this](QWidget*, const QString&, const QString&, QString*) {
        ++picks;
        return picked.isEmpty() ? QStringList{} : QStringList{picked};
    });
    form->show();
}

QStringList WindowDriver::messages() const {
    QStringList lines;
    auto* list = child<QListWidget>("reportList");
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

QString WindowDriver::lastmessage() const {
    const QStringList lines = messages();
    return lines.isEmpty() ? QString() : lines.last();
}

QString WindowDriver::infobox() const {
    return child<QLabel>("diskInfoBox")->text();
}

// The path stays in picked afterwards, so a later plain click on Browse gets the same file until a
// test changes or clears it.
void WindowDriver::browse(const std::filesystem::path& file) {
    picked = qpath(file);
    click("browseButton");
}

void WindowDriver::click(const char* button) {
    QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
}

void WindowDriver::clickarrow(bool up) {
    auto* updown = child<UpDown>("diskSelector");
    QTest::mouseClick(up ? updown->upButton() : updown->downButton(), Qt::LeftButton);
}

// Call this before the action that brings up the box. The caller and the timer share the list,
// which stays empty until the box is answered and then holds four entries, the last two "1" for
// yes or "0" for no. The timer belongs to the window and goes with it if no box appears.
std::shared_ptr<QStringList> WindowDriver::answererrorbox() {
    auto seen = std::make_shared<QStringList>();
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [seen, timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *seen << box->windowTitle() << box->text()
                  << QString::number(box->standardButtons() == QMessageBox::Ok)
                  << QString::number(box->icon() == QMessageBox::Critical);
            box->button(QMessageBox::Ok)->click();
            // Deletion waits for the event loop because this code runs inside the timer's own
            // signal.
            timer->deleteLater();
        }
    });
    timer->start(ERROR_BOX_POLL_MILLISECONDS);
    return seen;
}

// The lambda refers to this call's locals, which works because the click on the Sound button
// returns only after the dialog has closed. The caller's function runs before OK is pressed, with
// the dialog still open.
void WindowDriver::choosesound(const std::function<void(QDialog& dialog)>& set) {
    bool answered = false;
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [&answered, &set, timer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            set(*dialog);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            answered = true;
            timer->deleteLater();
        }
    });
    timer->start(ERROR_BOX_POLL_MILLISECONDS);
    click("soundButton");
    // A failed check returns from this method only: the test is marked as failed, but its next
    // lines still run.
    QVERIFY(answered);
}

} // namespace testing_support
