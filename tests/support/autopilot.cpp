// Loaded into a real korvel process with LD_PRELOAD by the installation test: it answers any
// error box, picks the wave named by KORVEL_AUTOPILOT_WAVE in the open-file dialog, saves disk 1
// and, once the wait has ended, writes the message list and the error boxes' texts to
// KORVEL_AUTOPILOT_REPORT and quits.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <fstream>

namespace {

constexpr int STEP_MILLISECONDS = 20;
constexpr qint64 GIVE_UP_MILLISECONDS = 30000;
constexpr int GAVE_UP = 3;

class Autopilot : public QObject {
public:
    Autopilot() {
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, &Autopilot::step);
        timer_.start(STEP_MILLISECONDS);
    }

private:
    enum class Stage { Browse, Picking, Saving, Done };

    static QWidget* window() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->findChild<QPushButton*>("browseButton") != nullptr) {
                return widget;
            }
        }
        return nullptr;
    }

    // A dialog on the screen; offscreen, a modal one is not always the active one yet.
    template <typename Dialog> static Dialog* shown() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    void step() {
        if (auto* box = shown<QMessageBox>()) {
            report_ << "error box: " + box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (auto* dialog = shown<QFileDialog>()) {
            // Chosen as a person types a whole path into the name field and presses Open.
            dialog->findChild<QLineEdit*>("fileNameEdit")
                ->setText(qEnvironmentVariable("KORVEL_AUTOPILOT_WAVE"));
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            return;
        }
        QWidget* form = window();
        if (form == nullptr || stage_ == Stage::Done) {
            return;
        }
        const QStringList lines = messages(form);
        const QString last = lines.isEmpty() ? QString() : lines.last();
        if (clock_.elapsed() > GIVE_UP_MILLISECONDS) {
            finish(lines, GAVE_UP);
        } else if (stage_ == Stage::Browse) {
            stage_ = Stage::Picking;
            press(form, "browseButton");
        } else if (stage_ == Stage::Picking && last.startsWith("Total size")) {
            stage_ = Stage::Saving;
            boxesbeforesave_ = report_.size();
            press(form, "saveButton");
        } else if (stage_ == Stage::Saving &&
                   (lines.contains("Ok, converted!") || last.startsWith("Converter") ||
                    report_.size() > boxesbeforesave_)) {
            finish(lines, 0);
        }
    }

    // Pressed from the event loop: a button may open a dialog with a loop of its own.
    static void press(QWidget* form, const char* name) {
        QTimer::singleShot(0, form->findChild<QPushButton*>(name), &QPushButton::click);
    }

    static QStringList messages(QWidget* form) {
        QStringList lines;
        const auto* list = form->findChild<QListWidget*>("reportList");
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        return lines;
    }

    void finish(const QStringList& lines, int status) {
        stage_ = Stage::Done;
        std::ofstream out(qEnvironmentVariable("KORVEL_AUTOPILOT_REPORT").toStdString());
        for (const QString& line : report_ + lines) {
            out << line.toStdString() << '\n';
        }
        QApplication::exit(status);
    }

    QTimer timer_;
    QElapsedTimer clock_;
    Stage stage_ = Stage::Browse;
    QStringList report_; // the error boxes' texts
    qsizetype boxesbeforesave_ = 0;
};

void startautopilot() {
    QTimer::singleShot(0, [] { new Autopilot; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startautopilot)
