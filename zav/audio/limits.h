// What the sound and part options take, defined once: zavconv reads its arguments against them,
// the window's Sound dialog takes its controls' ranges from them.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/format/geometry.h"

namespace zav::limits {

// The loudness targets, in LUFS; the window offers the usual one for loud playback first.
constexpr double QUIETEST_LOUDNESS = -60;
constexpr double LOUDEST_LOUDNESS = 0;
constexpr double DEFAULT_LOUDNESS = -16;

// A gain past this many dB either way is surely a slip of the keyboard.
constexpr double LARGEST_GAIN_DB = audioimport::LARGEST_GAIN_DB;

// The high-pass's corner, in Hz: above the largest the filter would take music, not rumble.
constexpr int SMALLEST_HIGHPASS = 1;
constexpr int LARGEST_HIGHPASS = 1000;
constexpr int DEFAULT_HIGHPASS = audioimport::DEFAULT_HIGHPASS;

// The level below which silence is trimmed, in dBFS.
constexpr double QUIETEST_TRIM = -120;
constexpr double LOUDEST_TRIM = 0;
constexpr double DEFAULT_TRIM = -48;

// The disks a fit may be asked for: as many as disk headers number.
constexpr int MOST_FIT_DISKS = LAST_DISK;

} // namespace zav::limits
