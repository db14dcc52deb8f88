// The one road from a recording and what a person asked of it to the wave its disks are cut
// from: the part is chosen and the rate decided (a fit), the recording planned, then imported or
// taken as it stands (cut to the part), and loaded. A cancel flag and the progress reach every
// phase that decodes. A front end that must not wait may plan first (quick where no part is
// asked) and take the rest of the road off its thread.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/audio/recordingload.h"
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
    std::optional<int> resample; // a rate asked for, for any recording
    // An import's rate where none is asked for or fitted: this one where a disk header holds
    // it, else the recording's own where one holds that, else the default.
    int wanted = audioimport::DEFAULT_RATE;
    // An 8-bit unsigned mono wave the scan refuses keeps its rate when imported.
    bool eight_bit_keeps_rate = true;
    // The import's dither, level and sound; its rate, range, progress and cancel flag are the
    // road's.
    audioimport::Settings settings;
    // The prefix of the temporary folder an import's wave lives in.
    const char* folderprefix = "zav-";
};

// The road's first half: the part and the plan.
struct RoadPlan {
    std::optional<Message> refused; // a part that cannot be had: why; nothing else is set then
    PartChoice part;
    RecordingPlan plan;
    bool searched = false; // the search decoded and took the first half of the progress

    bool imports() const { return plan.route == RecordingPlan::Route::Import; }
};

struct RoadResult {
    std::optional<Message> refused{};   // a part that cannot be had: why; nothing else is set then
    WaveScan scan;                      // of the wave the disks are cut from
    PartChoice part;                    // where the wave lies in the recording
    std::vector<Message> warnings;      // each naming the recording
    std::optional<Message> converted{}; // what the recording was converted from
    std::optional<Message> loudness{};  // what a loudness target did
    std::vector<Message> levellines;    // what the import did to the level, where it matters
    std::optional<Message> trimmed{};   // what a silence trim left out
    std::optional<Message> fitted{};    // the disks and rate a fit came to
    std::unique_ptr<TemporaryFolder> imported{}; // holds the imported wave, for an import
};

// Chooses the part and plans the recording: prep's loaded wave is the recording where it is
// taken as it stands. The search for the part decodes only where a part is asked for. Raises
// audioimport::UnreadableError, Cancelled, IoError.
RoadPlan planroad(DiskPrep& prep, const RoadRequest& request, const audioimport::Watch& watch);

// The rest of the road for a plan that was not refused: prep's loaded wave is then the one to
// cut disks from. The import takes the half of the progress the search left. Raises
// audioimport::UnreadableError (a recording no reader takes, or an import that gives no wave),
// DamagedError, Cancelled, IoError, TooLargeError.
RoadResult finishroad(DiskPrep& prep, const RoadRequest& request, const RoadPlan& planned,
                      const audioimport::Watch& watch);

// The scan the wave will have once a plan that was not refused is finished, known before the
// import (a dry run's): the length converted to the plan's rate, the disks and the time. A
// recording that does not announce its length is decoded to count it. Raises as planroad.
WaveScan plannedscan(const RoadPlan& planned, const RoadRequest& request,
                     const audioimport::Watch& watch);

// The whole road: planroad, then finishroad where the part could be had.
RoadResult takeroad(DiskPrep& prep, const RoadRequest& request, const audioimport::Watch& watch);

} // namespace zav
