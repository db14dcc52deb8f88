// The part of a recording that becomes disks and the rate it is fitted at: a range of times, the
// silence at its ends left out, and the highest rate at which it fills the disks a person has.
// Decided before anything is imported; the front ends ask here and say what came of it.
#pragma once

#include "zav/audio/audioimport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// What a person asked of the part; nothing asked takes the whole recording at the chosen rate.
struct PartRequest {
    std::optional<double> start; // in seconds from the recording's start
    std::optional<double> end;
    std::optional<double> trimsilence; // the level below which the ends are left out, in dBFS
    std::optional<int> fit;            // the disks the part is to fill at the most
    std::optional<int> maxrate;        // the highest rate the fit or the fill may choose
    // From a cue sheet: the track from its INDEX 01 to the next one's (to the end where none),
    // in CD frames, cut at the recording's own samples; start or end, where given, stand over
    // it.
    std::optional<long long> cuestart;
    std::optional<long long> cueend;
    // A fill: the highest rate (up to the recording's own and maxrate) at which the part needs
    // no more disks than at this one.
    std::optional<int> fillfrom;

    bool any() const { return start || end || trimsilence || fit || cuestart || fillfrom; }
    bool operator==(const PartRequest&) const = default;
};

struct PartChoice {
    // In the recording's own frames (sample bytes of an 8-bit wave); none for the whole.
    std::optional<audioimport::FrameRange> part;
    std::optional<int> rate;         // what the fit chose
    std::optional<Message> trimline; // "Left out 00:02.4 of silence at the start, ..."
    int sourcerate = 0;              // the recording's own rate, which the part counts in
    long long frames = 0;            // the part's length in those frames, where it was measured
};

// The part the request asks for; nothing, with refusal saying why, for a range that is empty or
// not within the recording, a recording that is silence throughout, or one that does not fit.
// Finding silence or the length of a stream decodes the recording once: a front end with a
// window runs this off its thread. Raises UnreadableError for a recording that cannot be read.
// watch follows the decoding and stops it (Cancelled).
std::optional<PartChoice> choosepart(const std::filesystem::path& recording,
                                     const PartRequest& request, Message& refusal,
                                     const audioimport::Watch& watch = {});

// The part the request asks for as choosepart finds it, measured even where nothing is asked
// (frames is then the whole recording's), without a fit: what an album's fit needs to know of each
// of its recordings.
std::optional<PartChoice> measurepart(const std::filesystem::path& recording,
                                      const PartRequest& request, Message& refusal,
                                      const audioimport::Watch& watch = {});

// The samples frames at rate become at another (the resampler gives the nearest whole number),
// and the disks they fill.
long long convertedframes(long long frames, int rate, int to);
int diskcount(long long frames, int rate, int to);

// An album's part as a fit weighs it: its length in its own frames, at its own rate.
struct PartLength {
    long long frames = 0;
    int rate = 0;
};

// One rate for a whole album: the highest, up to the lowest of its recordings' own rates and
// maxrate, at which all of them together fill at most disks; no rate where even the smallest a
// conversion chooses (lowest) needs more (needed).
struct AlbumFit {
    std::optional<int> rate;
    int lowest = 0;
    int needed = 0;
};
AlbumFit albumfitrate(const std::vector<PartLength>& parts, int disks, std::optional<int> maxrate);

// The part a selection of a recording asks for, from its first sample's time to its end's (in
// seconds from the recording's start), in whole thousandths as --start and --end take them: the
// start to the nearest, the end rounded down so that it stays within the recording, and at least
// a thousandth after the start. A selection that reaches the end of what is loaded keeps the end
// the request had. The rest of the request stays as it was.
PartRequest selectedpart(PartRequest request, double firstseconds, double endseconds,
                         bool reachesend);

// "Fitted into 2 disks at 9377 Hz".
Message fittedline(int disks, int rate);

} // namespace zav
