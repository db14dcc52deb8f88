/*
 * Builds the window's controls at fixed pixel places and adapts what fixed places cannot hold.
 * setup comes first, because it fills the pointers that the other methods use unchecked. showalbum
 * then switches between the two window heights, and fitalbumcolumns and fitalbumtime set the
 * widths of the album's narrow columns. fittexts and fitinfobox share fittingfont and begin from
 * the parent's font on each call, so they can be repeated after every change of text. setup calls
 * neither of them; they are for the caller to run once the texts are in place.
 */
#include "korvel/windowform.h"

#include "korvel/recordingstrip.h"
#include "korvel/updown.h"
#include "zav/audio/audioimport.h"
#include "zav/format/diskheader.h"
#include "zav/format/systemtexts.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Where everything sits in the 289 x 361 client area.
namespace place {
// Controls have a rectangle of left, top, width and height. Labels have only a point, because
// makelabel takes their size from the text.
constexpr QPoint sourceLabel{0, 0};
constexpr QRect sourceField{0, 16, 225, 17};
constexpr QRect browseButton{232, 16, 57, 17};
constexpr QPoint trackNameLabel{0, 40};
constexpr QRect trackNameField{0, 56, 289, 17};
constexpr QPoint timeLabel{0, 80};
constexpr QRect timeField{0, 96, 73, 17};
constexpr QPoint rateLabel{80, 80};
constexpr QRect rateField{80, 96, 65, 17};
constexpr QRect divider{152, 80, 2, 33};
constexpr QRect diskSelector{160, 80, 16, 33};
constexpr QRect diskInfoBox{176, 80, 73, 33};
// diskInfoBox covers columns 176 to 248, so this button shares column 248 with the box's right
// frame line. The button is made later and therefore lies on top there.
constexpr QRect saveButton{248, 80, 41, 33};
constexpr QRect reportList{0, 120, 289, 169};
// Below the list, where the window has grown for them.
constexpr QRect recordingStrip{0, 293, 289, 40};
constexpr QRect soundButton{0, 337, 90, 21};
constexpr QRect playButton{96, 337, 60, 21};
constexpr QRect saveAllButton{169, 337, 120, 21};
// The floppies for the hardware, in a row of their own.
constexpr QRect gotekButton{0, 362, 140, 21};
constexpr QRect greaseweazleButton{146, 362, 143, 21};
// Below those, where the window grows for an album.
constexpr QPoint albumLabel{0, 388};
constexpr QRect albumList{0, 404, 289, 96};
constexpr QRect moveUpButton{0, 504, 70, 21};
constexpr QRect moveDownButton{76, 504, 70, 21};
constexpr QRect removeButton{189, 504, 100, 21};
} // namespace place

constexpr int CLIENT_WIDTH = 289;
// The lowest row without an album ends at 362 + 21 = 383, which leaves 3 pixels below it. A row
// added or moved in place needs this height changed as well.
constexpr int CLIENT_HEIGHT = 386;
// The album's buttons end at 504 + 21 = 525, again 3 pixels above the edge.
constexpr int ALBUM_CLIENT_HEIGHT = 528;
// The album list's columns: the name takes what the others leave.
constexpr int TIME_COLUMN_WIDTH = 40;
constexpr int RATE_COLUMN_WIDTH = 42;
constexpr int DISKS_COLUMN_WIDTH = 34;
// Added to the measured width of a heading or a time text, so that the column is wider than the
// bare text.
constexpr int HEADING_PADDING = 12;
constexpr int WINDOW_LEFT = 223;
constexpr int WINDOW_TOP = 106;
constexpr int FONT_POINTS = 8;
constexpr int LIST_ITEM_HEIGHT = 13;
constexpr int RATE_MAX_LENGTH = 5;
constexpr int INFO_PADDING = 2;
constexpr int BUTTON_PADDING = 6; // the frame of a button on either side of its text
constexpr qreal SMALLEST_POINTS = 5;
constexpr qreal POINT_STEP = 0.5;
constexpr const char* PREFERRED_FONT = "MS Sans Serif";

QFont windowfont() {
    // Checked by name because Qt would otherwise silently substitute some other family; the
    // fallback is the system's general font at the same size.
    if (QFontDatabase::families().contains(PREFERRED_FONT)) {
        return QFont(PREFERRED_FONT, FONT_POINTS);
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(FONT_POINTS);
    return font;
}

// Serves both reportList and albumList. Painting and editing remain those of QStyledItemDelegate,
// which albumList relies on for renaming in place.
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), LIST_ITEM_HEIGHT};
    }
};

// A label sized to its text, naming its control for screen readers.
QLabel* makelabel(QWidget* parent, const QString& text, const QPoint& place, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->move(place);
    label->adjustSize();
    // The buddy has to exist already, which is why setup makes each field before its label even
    // though the label stands above it.
    label->setBuddy(buddy);
    return label;
}

// A control of the window: made, named and put in its place.
template <typename Widget, typename... Arguments>
Widget* makecontrol(QWidget* parent, const char* name, const QRect& place,
                    Arguments&&... arguments) {
    // The parent goes last, after the forwarded arguments, as in QPushButton(text, parent) or
    // UpDown(parent). A widget whose constructor takes its parent elsewhere cannot be made this
    // way.
    auto* widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

QLineEdit* makeedit(QWidget* parent, const char* name, const QString& text, int maxlength,
                    const QRect& place) {
    auto* edit = makecontrol<QLineEdit>(parent, name, place, text);
    // sourceField passes 0 and so keeps Qt's own limit, which leaves room for long paths.
    if (maxlength > 0) {
        edit->setMaxLength(maxlength);
    }
    return edit;
}

} // namespace

// The controls become children of window, which deletes them; the pointers in this struct own
// nothing. A second call would put another set of controls on top of the first, so it is meant for
// one call per window.
void WindowForm::setup(QDialog* window) {
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(tr(".wav to ZAV-disk converter"));
    // Set before the first control, because the labels are sized at once in the font they inherit
    // from the window.
    window->setFont(windowfont());

    sourceField = makeedit(window, "sourceField", "", 0, place::sourceField);
    makelabel(window, tr("Source wave:"), place::sourceLabel, sourceField);
    browseButton =
        makecontrol<QPushButton>(window, "browseButton", place::browseButton, tr("Browse..."));
    // Enter in one of the line edits presses this button.
    browseButton->setDefault(true);
    browseButton->setToolTip(tr("Choose a recording (or drop one on the window)"));

    trackNameField = makeedit(window, "trackNameField", zav::DEFAULT_TRACK_NAME,
                              zav::TRACK_NAME_BYTES, place::trackNameField);
    makelabel(window, tr("Track name:"), place::trackNameLabel, trackNameField);
    timeField = makeedit(window, "timeField", "TIME: 00:00", zav::TIME_BYTES, place::timeField);
    makelabel(window, tr("Time:"), place::timeLabel, timeField);
    rateField = makeedit(window, "rateField", QString::number(zav::audioimport::DEFAULT_RATE),
                         RATE_MAX_LENGTH, place::rateField);
    makelabel(window, tr("Rate, Hz:"), place::rateLabel, rateField);
    // The letter after an ampersand becomes the button's Alt key: N here, then G, Z, U, W and R
    // further down. They must differ from each other, in a translation too, or one key no longer
    // presses one button.
    soundButton =
        makecontrol<QPushButton>(window, "soundButton", place::soundButton, tr("Sou&nd, part..."));
    soundButton->setToolTip(tr("How recordings sound through eight bits (the level, a high-pass, "
                               "a compressor, noise shaping, the dither) and which part of the "
                               "open recording becomes disks (from, to, trimmed silence, a fit "
                               "into some disks)"));

    auto* divider = new QFrame(window);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(place::divider);

    diskSelector = makecontrol<UpDown>(window, "diskSelector", place::diskSelector);
    diskSelector->setAccessibleName(tr("Disk"));
    // The arrow buttons show no text, so a screen reader would have nothing else to say for them.
    diskSelector->upButton()->setAccessibleName(tr("Next disk"));
    diskSelector->downButton()->setAccessibleName(tr("Previous disk"));

    diskInfoBox = makecontrol<QLabel>(window, "diskInfoBox", place::diskInfoBox);
    diskInfoBox->setAccessibleName(tr("Chosen disk"));
    diskInfoBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    diskInfoBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    diskInfoBox->setBackgroundRole(QPalette::Dark);
    diskInfoBox->setForegroundRole(QPalette::WindowText);
    // A label is transparent by default; without this the Dark role set above would not be
    // painted.
    diskInfoBox->setAutoFillBackground(true);

    saveButton = makecontrol<QPushButton>(window, "saveButton", place::saveButton, tr("Save"));
    saveButton->setToolTip(tr("Save the chosen disk through the converter script"));

    reportList = makecontrol<QListWidget>(window, "reportList", place::reportList);
    reportList->setAccessibleName(tr("Messages"));
    reportList->setUniformItemSizes(true);
    // The view does not take ownership of a delegate. Making the list its parent gets it deleted
    // with the list.
    reportList->setItemDelegate(new FixedRowHeight(reportList));
    reportList->setTextElideMode(Qt::ElideNone);

    recordingStrip = makecontrol<RecordingStrip>(window, "recordingStrip", place::recordingStrip);
    recordingStrip->setAccessibleName(tr("Recording"));
    recordingStrip->setToolTip(tr("The whole recording, its disks marked: click one to choose it, "
                                  "drag across it to select a part (right-click to keep it)"));

    // Neither this button nor saveAllButton gets a text here. Their texts come later, and fittexts
    // has to follow.
    playButton = makecontrol<QPushButton>(window, "playButton", place::playButton);
    playButton->setToolTip(tr("Hear the chosen disk as it will sound, at the Rate field's rate"));
    saveAllButton = makecontrol<QPushButton>(window, "saveAllButton", place::saveAllButton);

    gotekButton = makecontrol<QPushButton>(window, "gotekButton", place::gotekButton,
                                           tr("Save for &Gotek..."));
    gotekButton->setToolTip(tr("Every floppy of the recording (or the album) as a TRD image in a "
                               "folder you choose, for a Gotek drive"));
    // setMenu does not take ownership, so the button is made the menu's parent. Once it has the
    // menu, pressing the button opens it, and a choice arrives through the two actions and not
    // through the button's click.
    auto* gotekMenu = new QMenu(gotekButton);
    gotekOrderAction = gotekMenu->addAction(tr("Names in &playing order (001 Name 1a.trd)..."));
    gotekOrderAction->setObjectName("gotekOrderAction");
    gotekIndexAction = gotekMenu->addAction(tr("&Index names (DSKA0000.trd)..."));
    gotekIndexAction->setObjectName("gotekIndexAction");
    gotekIndexAction->setToolTip(
        tr("For a drive with a small display: DSKA0000.trd, DSKA0001.trd... in playing order, "
           "and DSKA-index.txt saying which floppy each is"));
    // A QMenu does not show the tooltips of its actions unless told to.
    gotekMenu->setToolTipsVisible(true);
    gotekButton->setMenu(gotekMenu);
    greaseweazleButton = makecontrol<QPushButton>(
        window, "greaseweazleButton", place::greaseweazleButton, tr("Save for Greasewea&zle..."));
    greaseweazleButton->setToolTip(
        tr("Every floppy as an image in a folder you choose, with scripts that write them one "
           "after another with Greaseweazle"));
    albumList = makecontrol<QTreeWidget>(window, "albumList", place::albumList);
    albumLabel_ = makelabel(window, tr("Album:"), place::albumLabel, albumList);
    albumList->setAccessibleName(tr("Album"));
    // This order fixes the column numbers used below and in the fit methods: 0 name, 1 time, 2
    // rate, 3 disks.
    albumList->setHeaderLabels({tr("Track name"), tr("Time"), tr("Hz"), tr("Disks")});
    albumList->setRootIsDecorated(false);
    albumList->setUniformRowHeights(true);
    albumList->setItemDelegate(new FixedRowHeight(albumList));
    // The key works only on items with the editable flag, which a QTreeWidgetItem does not have by
    // default.
    albumList->setEditTriggers(QAbstractItemView::EditKeyPressed); // F2; a double click too
    albumList->setToolTip(tr("The album's recordings in playing order: choose one to work on it; "
                             "double-click or F2 renames it"));
    QHeaderView* header = albumList->header();
    // A tree's header stretches its last column by default, which would widen the disks column
    // instead of leaving the spare room to the name.
    header->setStretchLastSection(false);
    // The three other columns need at least 40 + 42 + 34 = 116 pixels, so of the list's 289 the
    // name gets 173 at most, less the frame and a scroll bar. Fixed stops dragging by the user,
    // while resizeSection still works.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const int column : {1, 2, 3}) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
    }
    fitalbumcolumns();
    moveUpButton =
        makecontrol<QPushButton>(window, "moveUpButton", place::moveUpButton, tr("Move &up"));
    moveUpButton->setToolTip(tr("Play the chosen recording one place earlier"));
    moveDownButton =
        makecontrol<QPushButton>(window, "moveDownButton", place::moveDownButton, tr("Move do&wn"));
    moveDownButton->setToolTip(tr("Play the chosen recording one place later"));
    removeButton =
        makecontrol<QPushButton>(window, "removeButton", place::removeButton, tr("&Remove"));
    removeButton->setToolTip(tr("Leave the chosen recording out of the album (Del)"));
    // Besides hiding the album's controls, this is what gives the window its size.
    showalbum(window, false);

    QWidget* const taborder[] = {sourceField,  browseButton,   trackNameField,     timeField,
                                 rateField,    diskSelector,   saveButton,         saveAllButton,
                                 reportList,   gotekButton,    greaseweazleButton, albumList,
                                 moveUpButton, moveDownButton, removeButton};
    for (std::size_t i = 1; i < std::size(taborder); ++i) {
        // Each call places the second widget directly behind the first, so the array must be
        // walked from the front. The album's controls can stay in the chain because Tab passes
        // over hidden widgets.
        QWidget::setTabOrder(taborder[i - 1], taborder[i]);
    }
    window->move(WINDOW_LEFT, WINDOW_TOP);
}

void WindowForm::showalbum(QDialog* window, bool shown) const {
    for (QWidget* control : std::initializer_list<QWidget*>{albumLabel_, albumList, moveUpButton,
                                                            moveDownButton, removeButton}) {
        control->setVisible(shown);
    }
    // A fixed size sets both minimum and maximum, so the change of height takes effect at once and
    // the user cannot resize the window.
    window->setFixedSize(CLIENT_WIDTH, shown ? ALBUM_CLIENT_HEIGHT : CLIENT_HEIGHT);
    // This also takes back any width that fitalbumtime added, so fitalbumtime has to be called
    // after showalbum, not before.
    fitalbumcolumns();
}

void WindowForm::fitalbumcolumns() const {
    QHeaderView* header = albumList->header();
    for (const auto& [column, width] :
         {std::pair{1, TIME_COLUMN_WIDTH}, {2, RATE_COLUMN_WIDTH}, {3, DISKS_COLUMN_WIDTH}}) {
        // Wide enough for the heading in the window's language too.
        const int heading =
            header->fontMetrics().horizontalAdvance(albumList->headerItem()->text(column)) +
            HEADING_PADDING;
        // The constant is a lower limit: for the disks column, a heading of 20 pixels needs 32 and
        // the column stays at 34, while one of 30 needs 42 and gets it.
        header->resizeSection(column, std::max(width, heading));
    }
}

void WindowForm::fitalbumtime(const QString& text) const {
    QHeaderView* header = albumList->header();
    // Measured in the list's font and not the header's, because the text stands in a row.
    const int needed = albumList->fontMetrics().horizontalAdvance(text) + HEADING_PADDING;
    // Only ever widens, so calls for several rows leave the column fit for the widest text.
    // fitalbumcolumns is the way back to a narrower one.
    header->resizeSection(1, std::max(header->sectionSize(1), needed));
}

namespace {

// The largest font, from the window's down, at which every line of text fits room (its width,
// and its height for all the lines as they are drawn); never below the smallest.
QFont fittingfont(const QFont& normal, const QString& text, QSize room) {
    QFont font = normal;
    // With a window font of 8 points this tries seven sizes, 8 down to 5 in half points. If none
    // fits, the 5-point font is returned and the text is still too large for room.
    for (qreal points = normal.pointSizeF(); points >= SMALLEST_POINTS; points -= POINT_STEP) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        // An empty text yields one empty line, so the count below is at least 1 and the height is
        // still checked.
        const QStringList lines = text.split('\n');
        // Spacing counts between lines and the plain height for the last one. Two lines with a
        // spacing of 14 and a height of 13 need 27 pixels.
        bool fits = metrics.lineSpacing() * (lines.size() - 1) + metrics.height() <= room.height();
        for (const QString& line : lines) {
            fits = fits && metrics.horizontalAdvance(line) <= room.width();
        }
        if (fits) {
            break;
        }
    }
    return font;
}

} // namespace

void WindowForm::fittexts() const {
    // A translation may be longer than its fixed place: that button's text gets a smaller font.
    for (QPushButton* button :
         {browseButton, saveButton, soundButton, playButton, saveAllButton, moveUpButton,
          moveDownButton, removeButton, gotekButton, greaseweazleButton}) {
        // text() returns a copy, so the button keeps its ampersand. It is left out of the
        // measurement because it is drawn as an underline and takes no width.
        const QString text = button->text().remove('&');
        // A button with a menu draws its arrow beside the text.
        const int arrow =
            button->menu() != nullptr
                ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button)
                : 0;
        // saveButton, 41 pixels wide and without a menu, has 41 - 6 = 35 for its text. The huge
        // height leaves the width as the only limit. Starting from the parent's font lets a
        // shorter text return to full size.
        button->setFont(fittingfont(button->parentWidget()->font(), text,
                                    {button->width() - BUTTON_PADDING - arrow, QWIDGETSIZE_MAX}));
    }
}

void WindowForm::fitinfobox() const {
    // Both lines ("Disk 2 of 5", "Tracks: 80") inside the frame, whatever the platform's font.
    const QRect inside = diskInfoBox->contentsRect();
    // The margin applies on both sides. The box of 73 by 33 with a one-pixel frame has 71 by 31
    // inside; with no margin, the text gets 69 by 31.
    const int margin = 2 * diskInfoBox->margin();
    // The new text must already be set, with its lines separated by a plain newline, because
    // fittingfont splits there and nowhere else.
    diskInfoBox->setFont(
        fittingfont(diskInfoBox->parentWidget()->font(), diskInfoBox->text(),
                    {inside.width() - margin - INFO_PADDING, inside.height() - margin}));
}
