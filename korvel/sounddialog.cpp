#include "korvel/sounddialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr double DEFAULT_LOUDNESS = -16;
constexpr double QUIETEST_LOUDNESS = -60;
constexpr double LARGEST_GAIN = zav::audioimport::LARGEST_GAIN_DB;
constexpr int LARGEST_HIGHPASS = 1000;
constexpr int DECIMALS = 1;

template <typename Widget, typename... Arguments>
Widget* named(const char* name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

} // namespace

SoundDialog::SoundDialog(const SoundChoice& now, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Sound"));
    auto* level = new QGroupBox(tr("Level"));
    auto* levels = new QGridLayout(level);
    asRecorded = named<QRadioButton>("asRecordedButton", tr("&As recorded"));
    normalise =
        named<QRadioButton>("normaliseButton", tr("&Normalise: the loudest peak to full scale"));
    loudness = named<QRadioButton>("loudnessButton", tr("&Loudness, LUFS:"));
    loudnessField = named<QDoubleSpinBox>("loudnessField");
    loudnessField->setRange(QUIETEST_LOUDNESS, 0);
    loudnessField->setDecimals(DECIMALS);
    loudnessField->setAccessibleName(tr("Loudness target, LUFS"));
    gain = named<QRadioButton>("gainButton", tr("&Gain, dB:"));
    gainField = named<QDoubleSpinBox>("gainField");
    gainField->setRange(-LARGEST_GAIN, LARGEST_GAIN);
    gainField->setDecimals(DECIMALS);
    gainField->setAccessibleName(tr("Gain, dB"));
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
    loudness->setToolTip(tr("Bring the recording's loudness (EBU R 128) to this target, so that "
                            "disks of different recordings play equally loud"));

    highpassBox = named<QCheckBox>("highpassBox", tr("&High-pass below, Hz:"));
    highpassBox->setToolTip(tr("Take out DC and rumble, which waste the eight bits"));
    highpassField = named<QSpinBox>("highpassField");
    highpassField->setRange(1, LARGEST_HIGHPASS);
    highpassField->setAccessibleName(tr("High-pass corner, Hz"));
    compressBox =
        named<QCheckBox>("compressBox", tr("&Compress: quiet passages up, nothing clips"));
    noiseShapeBox = named<QCheckBox>("noiseShapeBox",
                                     tr("Noise &shaping: the hiss where the ear hears it least"));
    ditherBox = named<QCheckBox>("ditherBox", tr("&Dither"));

    auto* stages = new QGridLayout;
    stages->addWidget(highpassBox, 0, 0);
    stages->addWidget(highpassField, 0, 1);
    stages->addWidget(compressBox, 1, 0, 1, 2);
    stages->addWidget(noiseShapeBox, 2, 0, 1, 2);
    stages->addWidget(ditherBox, 3, 0, 1, 2);

    auto* note = new QLabel(tr("Applies to the open recording, imported again, and to the next "
                               "ones."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("soundButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(level);
    layout->addLayout(stages);
    layout->addWidget(note);
    layout->addWidget(buttons);

    const zav::audioimport::Level& chosen = now.level;
    asRecorded->setChecked(!chosen.normalize && !chosen.loudness && chosen.gaindb == 0);
    normalise->setChecked(chosen.normalize);
    loudness->setChecked(chosen.loudness.has_value());
    loudnessField->setValue(chosen.loudness.value_or(DEFAULT_LOUDNESS));
    gain->setChecked(!chosen.normalize && !chosen.loudness && chosen.gaindb != 0);
    gainField->setValue(chosen.gaindb);
    highpassBox->setChecked(now.sound.highpass > 0);
    highpassField->setValue(now.sound.highpass > 0 ? now.sound.highpass
                                                   : zav::audioimport::DEFAULT_HIGHPASS);
    compressBox->setChecked(now.sound.compress);
    noiseShapeBox->setChecked(now.sound.noiseshape);
    ditherBox->setChecked(now.dither);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(loudness), static_cast<QAbstractButton*>(gain),
          static_cast<QAbstractButton*>(highpassBox)}) {
        connect(button, &QAbstractButton::toggled, this, &SoundDialog::enablefields);
    }
    enablefields();
}

void SoundDialog::enablefields() {
    loudnessField->setEnabled(loudness->isChecked());
    gainField->setEnabled(gain->isChecked());
    highpassField->setEnabled(highpassBox->isChecked());
}

SoundChoice SoundDialog::choice() const {
    SoundChoice choice;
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
    return choice;
}

std::optional<SoundChoice> SoundDialog::ask(const SoundChoice& now, QWidget* parent) {
    SoundDialog dialog(now, parent);
    dialog.setObjectName("soundDialog");
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}
