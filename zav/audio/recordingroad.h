// The one road from a recording and what a person asked of it to the wave its disks are cut
// from: the part is chosen and the rate decided (a fit), the recording planned, then imported or
// taken as it stands (cut to the part), and loaded. A cancel flag and the progress reach every
// phase that decodes.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/audio/recordingpart.h"
#include "zav/system/message.h"
#include "zav/system/temporaryfolder.h"
#include "zav/write/diskprep.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace zav {

struct RoadRequest {
    std::filesystem::path recording;
    PartRequest part;
    std::optional<int> resample; // a rate asked for; else 11,025 Hz, an 8-bit wave its own
    // The import's dither, level and sound; its rate, range, progress and cancel flag are the
    // road's.
    audioimport::Settings settings;
    // The prefix of the temporary folder an import's wave lives in.
    const char* folderprefix = "zav-";
};

struct RoadResult {
    WaveScan scan;                      // of the wave the disks are cut from
    std::vector<Message> warnings;      // each naming the recording
    std::vector<Message> levellines;    // what the import did to the level, where it matters
    std::optional<Message> converted{}; // what the recording was converted from
    std::optional<Message> loudness{};  // what a loudness target did
    std::optional<Message> trimmed{};   // what a silence trim left out
    std::unique_ptr<TemporaryFolder> imported{}; // holds the imported wave, for an import
};

// Takes the road: prep's loaded wave is then the one to cut disks from. Nothing, with refusal,
// for a part that cannot be had. The search for the part takes the first half of the progress
// where it decodes, the import the rest. Raises audioimport::UnreadableError (a recording no
// reader takes, or an import that gives no wave), DamagedError, Cancelled, IoError,
// TooLargeError.
std::optional<RoadResult> takeroad(DiskPrep& prep, const RoadRequest& request,
                                   const audioimport::Watch& watch, Message& refusal);

} // namespace zav
