// Opening a recording with libsndfile, through a stream of its bytes.
#pragma once

#include "zav/audio/recording.h"

#include <sndfile.h>

namespace zav::audioimport {

// What libsndfile finds in the recording, by its bytes alone: never by its name, for libsndfile
// would take any file named .mp3 for MPEG audio and let its decoder talk on the terminal.
// Raises UnreadableError with libsndfile's reason, IoError when the file cannot be opened.
SF_INFO probesndfile(const Recording& recording);

} // namespace zav::audioimport
