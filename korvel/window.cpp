/*
 * Takes a wave file from the file dialog to a converted disk. Button1Click hands the chosen path
 * to prep_, which is built with this window and so can reach the controls through the WindowOps
 * overrides. Button2Click has prep_ save the transfer for the selected disk, then starts a
 * Converter and returns; its finished signal ends the run in converterfinished. A disktotal of 0
 * stands for no wave to save, and a set converter_ for a run in progress, which blocks another
 * save and postpones closing.
 */
#include "window.h"

#include "updown.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

constexpr int CLIENT_WIDTH = 289;
constexpr int CLIENT_HEIGHT = 290;
constexpr int WINDOW_LEFT = 223;
constexpr int WINDOW_TOP = 106;
constexpr int FONT_POINTS = 8;
constexpr int EDIT_HEIGHT = 17;
constexpr int LIST_ITEM_HEIGHT = 13;
constexpr int NAME_MAX_LENGTH = 32;
constexpr int TIME_MAX_LENGTH = 11;
constexpr int RATE_MAX_LENGTH = 5;
constexpr int SCRIPT_OUTPUT_LINES = 3;
constexpr int INFO_PADDING = 2;
constexpr qreal SMALLEST_POINTS = 5;
constexpr qreal POINT_STEP = 0.5;
constexpr const char* PREFERRED_FONT = "MS Sans Serif";

QFont windowfont() {
    if (QFontDatabase::families().contains(PREFERRED_FONT)) {
        return QFont(PREFERRED_FONT, FONT_POINTS);
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(FONT_POINTS);
    return font;
}

// selectedfilter is read before the dialog runs and written only when a file was chosen, so
// cancelling leaves it as it was. AnyFile may also let through a name that does not exist yet.
QString showfiledialog(QWidget* parent, const QString& startfile, const QString& filter,
                       QString* selectedfilter) {
    QFileDialog dialog(parent, QString(), startfile, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!selectedfilter->isEmpty()) {
        dialog.selectNameFilter(*selectedfilter);
    }
    if (!startfile.isEmpty()) {
        dialog.selectFile(startfile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    *selectedfilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

// Only the height is replaced, so rows stay 13 pixels high whatever the font or style would ask
// for.
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), LIST_ITEM_HEIGHT};
    }
};

// Long disk numbers of long waves would not fit the info box: its font shrinks to the text.
void fitfont(QLabel* label, const QFont& normal) {
    // For a box 73 pixels wide with a one-pixel frame and no margin, 71 lie inside the frame and
    // 69 are left for text.
    const int room = label->contentsRect().width() - 2 * label->margin() - INFO_PADDING;
    QFont font = normal;
    // Tries 8, 7.5 and so on down to 5 points. If even 5 is too wide, the loop runs out and the
    // label keeps the 5-point font.
    for (qreal points = normal.pointSizeF(); points >= SMALLEST_POINTS; points -= POINT_STEP) {
        font.setPointSizeF(points);
        // This overload breaks the text at newlines, so the width is that of the widest line and
        // not of all lines joined.
        if (QFontMetrics(font).boundingRect(QRect(), 0, label->text()).width() <= room) {
            break;
        }
    }
    label->setFont(font);
}

QLabel* makelabel(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* makeedit(QWidget* parent, const char* text, int maxlength, const QRect& place) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    // A maxlength of 0 leaves Qt's own limit in place.
    if (maxlength > 0) {
        edit->setMaxLength(maxlength);
    }
    edit->setGeometry(place);
    return edit;
}

} // namespace

std::filesystem::path pathfromqt(const QString& text) {
#ifdef _WIN32
    // Wide characters keep names outside the ANSI code page intact on Windows.
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

// prep_ is constructed before buildcontrols has set the control pointers, so its constructor must
// not call the window operations. FormCreate comes last because it clears ListBox1.
TForm1::TForm1(std::filesystem::path programdir, QWidget* parent)
    : QDialog(parent), prep_(*this, programdir), programdir_(programdir), picker_(showfiledialog) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(".wav to ZAV-disk converter");
    // The font has to be set before the controls are built: makelabel sizes each label to its text
    // in the font inherited from the window.
    setFont(windowfont());
    buildcontrols();
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    move(WINDOW_LEFT, WINDOW_TOP);
    FormCreate();
}

void TForm1::buildcontrols() {
    makelabel(this, "Source wave:", 0, 0);
    Edit1 = makeedit(this, "", 0, {0, 16, 225, EDIT_HEIGHT});
    Button1 = new QPushButton(tr("Browse..."), this);
    Button1->setGeometry(232, 16, 57, EDIT_HEIGHT);
    // Enter in one of the edits presses this button.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    makelabel(this, "Track name:", 0, 40);
    Edit2 = makeedit(this, "TRACK:", NAME_MAX_LENGTH, {0, 56, 289, EDIT_HEIGHT});
    makelabel(this, "Time:", 0, 80);
    Edit3 = makeedit(this, "TIME: 00:00", TIME_MAX_LENGTH, {0, 96, 73, EDIT_HEIGHT});
    makelabel(this, "Rate, Hz:", 80, 80);
    Edit4 = makeedit(this, "11025", RATE_MAX_LENGTH, {80, 96, 65, EDIT_HEIGHT});

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(152, 80, 2, 33);

    UpDown1 = new UpDown(this);
    UpDown1->setGeometry(160, 80, 16, 33);
    connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);

    StaticText1 = new QLabel(this);
    StaticText1->setGeometry(176, 80, 73, 33);
    StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setBackgroundRole(QPalette::Dark);
    StaticText1->setForegroundRole(QPalette::WindowText);
    // Without the automatic fill the label would stay transparent and the Dark background role
    // would not show.
    StaticText1->setAutoFillBackground(true);

    Button2 = new QPushButton(tr("Save"), this);
    Button2->setGeometry(248, 80, 41, 33);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(0, 120, 289, 169);
    ListBox1->setUniformItemSizes(true);
    // A view does not own its delegate; as the parent, ListBox1 deletes it.
    ListBox1->setItemDelegate(new FixedRowHeight(ListBox1));
    ListBox1->setTextElideMode(Qt::ElideNone);

    Edit1->setObjectName("Edit1");
    Button1->setObjectName("Button1");
    Edit2->setObjectName("Edit2");
    Edit3->setObjectName("Edit3");
    Edit4->setObjectName("Edit4");
    UpDown1->setObjectName("UpDown1");
    Button2->setObjectName("Button2");
    ListBox1->setObjectName("ListBox1");
    StaticText1->setObjectName("StaticText1");

    QWidget* const taborder[] = {Edit1, Button1, Edit2, Edit3, Edit4, UpDown1, Button2, ListBox1};
    for (std::size_t i = 1; i < std::size(taborder); ++i) {
        // Each call puts the second widget right behind the first, so the pairs must be linked
        // from front to back.
        setTabOrder(taborder[i - 1], taborder[i]);
    }
}

void TForm1::addmsg(const std::string& text) {
    ListBox1->addItem(QString::fromStdString(text));
    ListBox1->scrollToBottom();
    ListBox1->setCurrentRow(-1);
}

void TForm1::clearmsg() {
    ListBox1->clear();
}

void TForm1::diskinfoprint() {
    const std::string text = prep_.diskinfotext(UpDown1->position());
    // The label must have its new text before fitfont measures it, with carriage returns removed.
    // Passing the window's font, not the label's, lets a shorter text grow back to full size.
    StaticText1->setText(QString::fromStdString(text).replace("\r\n", "\n"));
    fitfont(StaticText1, font());
}

std::string TForm1::edit1text() const {
    return Edit1->text().toStdString();
}
// The result is UTF-8, while the edit's limit counts UTF-16 units: 32 letters of two bytes each
// give 64 bytes.
std::string TForm1::edit2text() const {
    return Edit2->text().toStdString();
}
std::string TForm1::edit3text() const {
    return Edit3->text().toStdString();
}
std::string TForm1::edit4text() const {
    return Edit4->text().toStdString();
}
void TForm1::setedit3text(const std::string& text) {
    Edit3->setText(QString::fromStdString(text));
}
void TForm1::setedit4text(const std::string& text) {
    Edit4->setText(QString::fromStdString(text));
}
int TForm1::updownposition() const {
    return UpDown1->position();
}
void TForm1::setupdownmin(int value) {
    UpDown1->setMinimum(value);
}
// UpDown emits nothing here, so StaticText1 keeps its old text until diskinfoprint runs.
void TForm1::setupdownposition(int value) {
    UpDown1->setPosition(value);
}
void TForm1::setupdownmax(int value) {
    UpDown1->setMaximum(value);
}

void TForm1::FormCreate() {
    prep_.disktotal = 0;
    clearmsg();
}

void TForm1::Button1Click() {
    clearmsg();
    // Reset before the dialog opens: after a cancelled choice the earlier wave can no longer be
    // saved, and Button2Click returns at once.
    prep_.disktotal = 0;
    // The picker writes to a copy, so lastfilter_ changes only together with lastfile_.
    QString filter = lastfilter_;
    const QString chosen = picker_(this, lastfile_, WAVE_FILTER, &filter);
    if (chosen.isEmpty()) {
        return;
    }
    lastfile_ = chosen;
    lastfilter_ = filter;
    Edit1->setText(QDir::toNativeSeparators(chosen));
    addmsg("Opening " + edit1text());
    guarded([this] { prep_.loadwave(pathfromqt(Edit1->text())); });
}

void TForm1::UpDown1Click() {
    diskinfoprint();
}

void TForm1::Button2Click() {
    if (prep_.disktotal == 0 || converter_) {
        return;
    }
    const int disk = UpDown1->position();
    // Checked before savetransfer, so a disk number the header cannot hold leaves no transfer
    // behind.
    if (disk > zav::LAST_DISK) {
        addmsg("Disk " + std::to_string(disk) +
               " not saved: a ZAV disk header numbers disks 1 to " +
               std::to_string(zav::LAST_DISK) + " only");
        return;
    }
    guarded([this, disk] {
        if (!prep_.savetransfer(disk)) {
            return;
        }
        addmsg("Please wait, converting...");
        // Must be read before setbusy, because disabling the focused widget makes Qt take the
        // focus away from it.
        focusbeforewait_ = focusWidget();
        setbusy(true);
        converter_ = new Converter(programdir_, this);
        // Connected, with converter_ already set, before start, so that a finished signal sent
        // from within start is handled too.
        connect(converter_, &Converter::finished, this, &TForm1::converterfinished);
        converter_->start();
    });
}

void TForm1::converterfinished(Converter::Outcome outcome, const QString& output) {
    switch (outcome) {
    case Converter::Outcome::Converted:
        addmsg("Ok, converted!");
        break;
    case Converter::Outcome::NotFound:
        addmsg("Converter not found!");
        break;
    case Converter::Outcome::NotStarted:
        addmsg("Converter could not be started!");
        break;
    case Converter::Outcome::Failed: {
        const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
        // Shows the last three lines at most: of five lines, mid starts at index 2; of two, the
        // difference is -1 and max makes it 0, so both appear. trimmed also drops a carriage
        // return left at the end of a line.
        for (const QString& line :
             lines.mid(std::max<qsizetype>(0, lines.size() - SCRIPT_OUTPUT_LINES))) {
            addmsg(line.trimmed().toStdString());
        }
        addmsg("Converter failed!");
        break;
    }
    }
    if (converter_) {
        // This slot runs inside the converter's own signal, so the object may be deleted only
        // after control is back in the event loop. The pointer is cleared at once because
        // closeEvent would otherwise still see a run and ignore the close below.
        converter_->deleteLater();
        converter_ = nullptr;
    }
    setbusy(false);
    // Comes after setbusy, since a disabled widget cannot take the focus. The QPointer is null if
    // the widget has been destroyed or none had the focus.
    if (focusbeforewait_) {
        focusbeforewait_->setFocus();
    }
    if (closepending_) {
        close();
    }
}

// The edits and ListBox1 stay enabled during a run.
void TForm1::setbusy(bool busy) {
    Button1->setEnabled(!busy);
    Button2->setEnabled(!busy);
    UpDown1->setEnabled(!busy);
}

void TForm1::guarded(const std::function<void()>& work) {
    try {
        // Only exceptions derived from std::exception end in the error box; others pass through to
        // the caller.
        work();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, APPLICATION_TITLE, QString::fromStdString(error.what()),
                              QMessageBox::Ok);
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Escape must not close the window, as it would close a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (converter_) {
        // The window stays open until converterfinished calls close again. converter_ is null by
        // then, so the second attempt reaches QDialog.
        closepending_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
