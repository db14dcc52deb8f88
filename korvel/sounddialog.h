// The Sound dialog: how the next import makes a recording's sound for 8 bits. The level (as
// recorded, normalised, a loudness target or a gain), the high-pass, the compressor, noise
// shaping and the dither; each control named for screen readers (and for the tests).
#pragma once

#include "korvel/soundchoice.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

class SoundDialog : public QDialog {
    Q_OBJECT

public:
    SoundDialog(const SoundChoice& now, QWidget* parent);

    // What the controls say.
    SoundChoice choice() const;

    // Shows the dialog: the choice made, or nothing when it was cancelled.
    static std::optional<SoundChoice> ask(const SoundChoice& now, QWidget* parent);

private:
    void enablefields();

    QRadioButton* asRecorded;
    QRadioButton* normalise;
    QRadioButton* loudness;
    QDoubleSpinBox* loudnessField;
    QRadioButton* gain;
    QDoubleSpinBox* gainField;
    QCheckBox* highpassBox;
    QSpinBox* highpassField;
    QCheckBox* compressBox;
    QCheckBox* noiseShapeBox;
    QCheckBox* ditherBox;
};
