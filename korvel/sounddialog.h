// The Sound dialog: how the next import makes a recording's sound for 8 bits (the level: as
// recorded, normalised, a loudness target or a gain; the high-pass, the compressor, noise
// shaping and the dither), and which part of the open recording becomes disks (from and to
// typed times, the silence at its ends left out, a fit into some disks). Each control is named
// for screen readers (and for the tests).
#pragma once

#include "korvel/soundchoice.h"
#include "zav/audio/recordingpart.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class SoundDialog : public QDialog {
    Q_OBJECT

public:
    // The sound is remembered between runs; the part is the open recording's.
    struct Choice {
        SoundChoice sound;
        zav::PartRequest part;
        bool operator==(const Choice&) const = default;
    };

    SoundDialog(const Choice& now, QWidget* parent);

    // What the controls say; the times as typed must be times (accept() sees to it).
    Choice choice() const;

    // Shows the dialog: the choice made, or nothing when it was cancelled.
    static std::optional<Choice> ask(const Choice& now, QWidget* parent);

    // Refuses a time that is not one, saying so in the dialog.
    void accept() override;

private:
    QWidget* makepartgroup(const zav::PartRequest& part);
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
    QCheckBox* albumLoudnessBox;
    QCheckBox* fillBox;
    QSpinBox* fadeField;
    QLineEdit* startField;
    QLineEdit* endField;
    QCheckBox* trimBox;
    QDoubleSpinBox* trimField;
    QCheckBox* fitBox;
    QSpinBox* fitField;
    QLabel* problemLine;
};
