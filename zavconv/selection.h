// The part of a recording zavconv makes disks of, and the rate --fit chooses for it: --start and
// --end, --trim-silence and --fit, decided before anything is imported.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/write/diskprep.h"
#include "zavconv/options.h"

#include <optional>
#include <ostream>
#include <string>

namespace zavconv {

struct Selection {
    // In the recording's own frames (sample bytes of an 8-bit wave); none for the whole.
    std::optional<zav::audioimport::FrameRange> part;
    std::optional<int> rate;             // what --fit chose
    std::optional<std::string> trimline; // "Left out 00:02.4 of silence at the start, ..."
};

// The selection the options ask for; nothing, said on err, for a range that is empty or not
// within the recording, a recording that is silence throughout, or one that does not fit.
// Raises UnreadableError for a recording that cannot be read.
std::optional<Selection> selectpart(zav::DiskPrep& prep, const Options& options, std::ostream& err);

} // namespace zavconv
