/*
 * Builds the controls, fills them from the choice given and reads them back into a new one. ask()
 * runs the whole course: the constructor lays out and fills the controls, exec() waits for the
 * user, accept() lets Ok through once both typed times can be read, and choice() turns the
 * controls into values. Between these steps the state lives in the widgets alone. A check box or
 * radio button decides whether its field counts: enablefields() greys the field out to show it,
 * and choice() asks the button again.
 */
#include "korvel/sounddialog.h"

#include "zav/audio/limits.h"
#include "zav/format/clocktime.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace zav::limits;

// The spin boxes round to this on setValue() as well as on typing, so a remembered gain of 1.26 dB
// is shown, and given back by choice(), as 1.3.
constexpr int DECIMALS = 1;

// "01:12.345", or nothing for a time not given.
QString timetext(const std::optional<double>& seconds) {
    // Rounded, not cut: 72.345 * 1000 may land just below 72345 in binary, and cutting would then
    // lose a millisecond. Anything finer is lost, as 1.23456 s becomes 1235 ms.
    return seconds ? QString::fromStdString(zav::clockmillis(std::llround(*seconds * 1000)))
                   : QString();
}

// The seconds typed in field, nothing for an empty one; false for a text that is no time.
bool readtime(const QLineEdit* field, std::optional<double>& seconds) {
    // Both an empty field and a bad text leave seconds without a value, so only the result tells
    // them apart. Blanks around the text do not count.
    const std::string text = field->text().trimmed().toStdString();
    seconds = text.empty() ? std::nullopt : zav::parseclock(text);
    return text.empty() || seconds.has_value();
}

// Makes a widget and gives it its object name. The widgets made here get no parent from their
// arguments; they belong to the dialog once the layout they are added to sits on a widget.
template <typename Widget, typename... Arguments>
Widget* named(const char* name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The order matters: ranges are set before values, because setValue() clamps to the range in
// force, and a spin box's own range starts at 0 and would lose a negative level. The toggled
// signals are connected after filling, so that nothing fires on a half-filled dialog.
SoundDialog::SoundDialog(const Choice& choice, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Sound and part"));
    const SoundChoice& now = choice.sound;
    auto* level = new QGroupBox(tr("Level"));
    auto* levels = new QGridLayout(level);
    asRecorded = named<QRadioButton>("asRecordedButton", tr("&As recorded"));
    normalise =
        named<QRadioButton>("normaliseButton", tr("&Normalise: the loudest peak to full scale"));
    loudness = named<QRadioButton>("loudnessButton", tr("&Loudness, LUFS:"));
    loudnessField = named<QDoubleSpinBox>("loudnessField");
    loudnessField->setRange(QUIETEST_LOUDNESS, LOUDEST_LOUDNESS);
    loudnessField->setDecimals(DECIMALS);
    loudnessField->setAccessibleName(tr("Loudness target, LUFS"));
    gain = named<QRadioButton>("gainButton", tr("&Gain, dB:"));
    gainField = named<QDoubleSpinBox>("gainField");
    gainField->setRange(-LARGEST_GAIN_DB, LARGEST_GAIN_DB);
    gainField->setDecimals(DECIMALS);
    gainField->setAccessibleName(tr("Gain, dB"));
    // The group is exclusive: checking one button clears the others, so choice() finds at most one
    // way of setting the level.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {asRecorded, normalise, loudness, gain}) {
        group->addButton(button);
    }
    levels->addWidget(asRecorded, 0, 0, 1, 2);
    levels->addWidget(normalise, 1, 0, 1, 2);
    levels->addWidget(loudness, 2, 0);
    levels->addWidget(loudnessField, 2, 1);
    levels->addWidget(gain, 3, 0);
    levels->addWidget(gainField, 3, 1);
    albumLoudnessBox = named<QCheckBox>("albumLoudnessBox", tr("For an al&bum: as a whole"));
    albumLoudnessBox->setToolTip(tr("The album's loudness measured as one programme and one gain "
                                    "for all its recordings, so that a quiet song stays as much "
                                    "quieter than a loud one as it was"));
    levels->addWidget(albumLoudnessBox, 4, 0, 1, 2);
    loudness->setToolTip(tr("Bring the recording's loudness (EBU R 128) to this target, so that "
                            "disks of different recordings play equally loud"));

    highpassBox = named<QCheckBox>("highpassBox", tr("&High-pass below, Hz:"));
    highpassBox->setToolTip(tr("Take out DC and rumble, which waste the eight bits"));
    highpassField = named<QSpinBox>("highpassField");
    highpassField->setRange(SMALLEST_HIGHPASS, LARGEST_HIGHPASS);
    highpassField->setAccessibleName(tr("High-pass corner, Hz"));
    compressBox =
        named<QCheckBox>("compressBox", tr("&Compress: quiet passages up, nothing clips"));
    noiseShapeBox = named<QCheckBox>("noiseShapeBox",
                                     tr("Noise &shaping: the hiss where the ear hears it least"));
    ditherBox = named<QCheckBox>("ditherBox", tr("&Dither"));
    fillBox =
        named<QCheckBox>("fillBox", tr("Fill the disks: the last disk's room into the ra&te"));
    fillBox->setToolTip(tr("Each recording at the highest rate, up to its own, at which it needs "
                           "no more disks than at the Rate field's"));

    fadeField = named<QSpinBox>("fadeField");
    fadeField->setRange(0, zav::audioimport::LONGEST_FADE_MS);
    fadeField->setAccessibleName(tr("Fades, ms"));
    fadeField->setToolTip(tr("Each imported recording (or part) fades in and out over these "
                             "milliseconds, so that it starts and ends without a click; 0 for "
                             "none. An 8-bit wave taken as it stands keeps its bytes."));
    // A spin box has no text of its own to carry a shortcut; the label's Alt+E moves to it through
    // the buddy.
    auto* fadeLabel = new QLabel(tr("Fad&e in and out, ms:"));
    fadeLabel->setBuddy(fadeField);

    // This layout has no parent yet; its widgets come under the dialog when addLayout() below
    // takes it in.
    auto* stages = new QGridLayout;
    stages->addWidget(highpassBox, 0, 0);
    stages->addWidget(highpassField, 0, 1);
    stages->addWidget(compressBox, 1, 0, 1, 2);
    stages->addWidget(noiseShapeBox, 2, 0, 1, 2);
    stages->addWidget(ditherBox, 3, 0, 1, 2);
    stages->addWidget(fillBox, 4, 0, 1, 2);
    stages->addWidget(fadeLabel, 5, 0);
    stages->addWidget(fadeField, 5, 1);

    auto* note = new QLabel(tr("The sound applies to the open recording, imported again, and to "
                               "the next ones; the part to the open recording."));
    note->setWordWrap(true);
    problemLine = named<QLabel>("problemLine");
    problemLine->setWordWrap(true);
    problemLine->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("soundButtons");
    // accept() is virtual, so Ok reaches this class's own accept() and its check of the times,
    // although QDialog's is named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(level);
    layout->addLayout(stages);
    // Must come before the signals are connected below: this call is what sets trimBox and fitBox,
    // which are indeterminate pointers until then.
    layout->addWidget(makepartgroup(choice.part));
    layout->addWidget(note);
    layout->addWidget(problemLine);
    layout->addWidget(buttons);

    const zav::audioimport::Level& chosen = now.level;
    // A gain of 0 is the same as no change, so it opens as "As recorded", even if it was chosen
    // through the gain button. A gain of -3 with neither of the other two opens on the gain button
    // with -3.0 in its field. Should both normalize and loudness be set, loudness wins, as its
    // button is checked later.
    asRecorded->setChecked(!chosen.normalize && !chosen.loudness && chosen.gaindb == 0);
    normalise->setChecked(chosen.normalize);
    loudness->setChecked(chosen.loudness.has_value());
    loudnessField->setValue(chosen.loudness.value_or(DEFAULT_LOUDNESS));
    gain->setChecked(!chosen.normalize && !chosen.loudness && chosen.gaindb != 0);
    gainField->setValue(chosen.gaindb);
    highpassBox->setChecked(now.sound.highpass > 0);
    // 0 stands for off. The field then shows the default, so that ticking the box starts from a
    // usable corner; while the box stays clear, choice() gives the 0 back.
    highpassField->setValue(now.sound.highpass > 0 ? now.sound.highpass : DEFAULT_HIGHPASS);
    compressBox->setChecked(now.sound.compress);
    noiseShapeBox->setChecked(now.sound.noiseshape);
    ditherBox->setChecked(now.dither);
    albumLoudnessBox->setChecked(now.albumloudness);
    fillBox->setChecked(now.fill);
    fadeField->setValue(now.sound.fade);
    // asRecorded and normalise need no connection: moving to either of them from loudness or gain
    // clears that button, which toggles it and so updates the fields. The casts give the list one
    // element type.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(loudness), static_cast<QAbstractButton*>(gain),
          static_cast<QAbstractButton*>(highpassBox), static_cast<QAbstractButton*>(trimBox),
          static_cast<QAbstractButton*>(fitBox)}) {
        connect(button, &QAbstractButton::toggled, this, &SoundDialog::enablefields);
    }
    // Setting the values above called nothing, so the first state of the fields is set by hand.
    enablefields();
}

// Works out every state afresh from the buttons, so it may be called at any time and in any order.
// A disabled field keeps its value, which is there again when its button is checked once more.
void SoundDialog::enablefields() {
    loudnessField->setEnabled(loudness->isChecked());
    albumLoudnessBox->setEnabled(loudness->isChecked());
    gainField->setEnabled(gain->isChecked());
    highpassField->setEnabled(highpassBox->isChecked());
    trimField->setEnabled(trimBox->isChecked());
    fitField->setEnabled(fitBox->isChecked());
}

// Makes and fills the controls for the part and stores them in the members. The group returned has
// no parent: the caller must put it into a layout, which gives it one.
QWidget* SoundDialog::makepartgroup(const zav::PartRequest& part) {
    auto* group = new QGroupBox(tr("Part of the recording"));
    auto* grid = new QGridLayout(group);
    startField = named<QLineEdit>("startField", timetext(part.start));
    startField->setPlaceholderText(tr("the start"));
    endField = named<QLineEdit>("endField", timetext(part.end));
    endField->setPlaceholderText(tr("the end"));
    const QString timetip = tr("Seconds, mm:ss or mm:ss.fff; empty for the start or the end of "
                               "the recording. A selection kept on the strip is shown here.");
    auto* startLabel = new QLabel(tr("&From:"));
    startLabel->setBuddy(startField);
    auto* endLabel = new QLabel(tr("&To:"));
    endLabel->setBuddy(endField);
    for (QLineEdit* field : {startField, endField}) {
        field->setToolTip(timetip);
    }
    startField->setAccessibleName(tr("From, mm:ss.fff"));
    endField->setAccessibleName(tr("To, mm:ss.fff"));
    trimBox = named<QCheckBox>("trimBox", tr("T&rim silence below, dBFS:"));
    trimBox->setToolTip(tr("Leave out the quiet start and end (10 ms before and after the sound "
                           "are kept)"));
    trimField = named<QDoubleSpinBox>("trimField");
    trimField->setRange(QUIETEST_TRIM, LOUDEST_TRIM);
    trimField->setDecimals(DECIMALS);
    trimField->setAccessibleName(tr("Silence level, dBFS"));
    fitBox = named<QCheckBox>("fitBox", tr("F&it into disks:"));
    fitBox->setToolTip(tr("The highest rate at which the part fills at most these disks; the "
                          "Rate field shows it"));
    fitField = named<QSpinBox>("fitField");
    fitField->setRange(1, MOST_FIT_DISKS);
    fitField->setAccessibleName(tr("Disks to fit into"));
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(startField, 0, 1);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(endField, 1, 1);
    grid->addWidget(trimBox, 2, 0);
    grid->addWidget(trimField, 2, 1);
    grid->addWidget(fitBox, 3, 0);
    grid->addWidget(fitField, 3, 1);
    // A request that is not set clears its box but still puts a starting value into the field: the
    // default level for the silence, 1 for the disks.
    trimBox->setChecked(part.trimsilence.has_value());
    trimField->setValue(part.trimsilence.value_or(DEFAULT_TRIM));
    fitBox->setChecked(part.fit.has_value());
    fitField->setValue(part.fit.value_or(1));
    return group;
}

// Starts from an empty Choice and sets what is switched on, so a cleared box leaves its optional
// without a value, whatever its greyed field shows. The results of readtime() are not looked at:
// after accept() they are true, and before it a text that is no time would read like an empty
// field.
SoundDialog::Choice SoundDialog::choice() const {
    Choice both;
    zav::PartRequest& part = both.part;
    readtime(startField, part.start);
    readtime(endField, part.end);
    if (trimBox->isChecked()) {
        part.trimsilence = trimField->value();
    }
    if (fitBox->isChecked()) {
        part.fit = fitField->value();
    }
    SoundChoice& choice = both.sound;
    choice.level.normalize = normalise->isChecked();
    if (loudness->isChecked()) {
        choice.level.loudness = loudnessField->value();
    }
    if (gain->isChecked()) {
        choice.level.gaindb = gainField->value();
    }
    choice.sound.highpass = highpassBox->isChecked() ? highpassField->value() : 0;
    choice.sound.compress = compressBox->isChecked();
    choice.sound.noiseshape = noiseShapeBox->isChecked();
    choice.dither = ditherBox->isChecked();
    // The album box keeps its tick while greyed out, so loudness is asked too: a tick left from
    // before, with Normalise now chosen, gives false.
    choice.albumloudness = loudness->isChecked() && albumLoudnessBox->isChecked();
    choice.fill = fillBox->isChecked();
    choice.sound.fade = fadeField->value();
    return both;
}

// Tries the start first, then the end, and stops at the first text that is no time. The value read
// is thrown away, since choice() reads the fields again.
void SoundDialog::accept() {
    std::optional<double> seconds;
    for (QLineEdit* field : {startField, endField}) {
        if (!readtime(field, seconds)) {
            problemLine->setText(
                tr("Not a time: %1 (seconds, mm:ss or mm:ss.fff)").arg(field->text().trimmed()));
            problemLine->show();
            field->setFocus();
            field->selectAll();
            // Without QDialog::accept() the dialog stays open and exec() goes on, with the bad
            // text selected for typing over.
            return;
        }
    }
    QDialog::accept();
}

// Cancel gives nothing even after changes, while Ok gives a Choice even when nothing was changed.
// The controls are read before the dialog, a local, is destroyed with them.
std::optional<SoundDialog::Choice> SoundDialog::ask(const Choice& now, QWidget* parent) {
    SoundDialog dialog(now, parent);
    dialog.setObjectName("soundDialog");
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}
