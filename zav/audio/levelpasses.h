// The passes over a recording that a level needs before the import: normalising finds the peak,
// a loudness target measures the loudness (and, with the compressor, what the compressor gives
// out), each through the sound chain as far as the import will take the samples when the gain
// meets them.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/audio/loudness.h"
#include "zav/audio/monodecoder.h"
#include "zav/audio/soundchain.h"

#include <memory>

namespace zav::audioimport {

// The decodes the level needs before the import: 0, 1, or 2 for a loudness target with the
// compressor; one more where the limiter turns out to have much to do.
int levelpasscount(const Settings& settings);

// Runs those passes and gives the gains they come to, before the compressor and after it, with
// what they are to be told as. A loudness target with the compressor is met on what the
// compressor gives out: the recording is brought to the target, compressed, measured again and
// brought to it once more. Where more than one sample in 100,000 would pass the limiter's
// ceiling, the whole chain is measured and the gain before the limiter makes up what it takes. done
// counts the frames decoded, for progress.
LevelReport levelgains(const Recording& recording, const Source& source, const Settings& settings,
                       Progress& progress, long long& done, ChainGains& gains);

// The loudness of what the chain gives out for settings up to until with gains, kept in a meter,
// so that an album's recordings, measured each so, can be measured together as one programme.
// Raises as the import does.
std::unique_ptr<LoudnessMeter> loudnessmeter(const Recording& recording, const Source& source,
                                             const Settings& settings, SoundChain::Until until,
                                             const ChainGains& gains, const Watch& watch);

} // namespace zav::audioimport
