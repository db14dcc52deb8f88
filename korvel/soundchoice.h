// What the user chose for the sound of the next import (the Sound dialog): the level, the
// stages made for 8 bits and the dither, remembered between runs. A first start has every
// stage off and the dither on, the import as it always was.
#pragma once

#include "zav/audio/audioimport.h"

struct SoundChoice {
    zav::audioimport::Level level;
    zav::audioimport::Sound sound;
    bool dither = true;
    // An album's choices: its loudness target met by the album as one programme (one gain for
    // all its recordings), and each recording at the highest rate that needs no more disks than
    // the Rate field's.
    bool albumloudness = false;
    bool fill = false;

    // Whether a recording must be imported for it (an 8-bit mono wave too).
    bool changes() const { return level.changes() || sound.changes(); }
    bool operator==(const SoundChoice&) const = default;
};

// The choice remembered, or the first start's.
SoundChoice remembered_sound();
void remember_sound(const SoundChoice& choice);
