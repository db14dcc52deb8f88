// A set of ZAV disks put back together from the halves found: which disks there are, which are
// missing, how many samples each gives the wave and at what rate.
#pragma once

#include "zav/read/diskhalf.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// Which disks to read, and what to do where the sources fall short.
struct SetChoice {
    int first = 1;
    int last = 0;                      // 0: to the end of the set
    std::optional<std::uint32_t> rate; // instead of the headers' rate
};

struct SetDisk {
    int disk;
    std::array<std::optional<Half>, HALVES> halves; // a missing half is empty
    std::uint64_t bytes;                            // sample bytes this disk gives the wave
    bool whole() const { return halves[0] && halves[1]; }
    // The disk's header, from whichever half is there; nothing when the disk is missing.
    const ZavHeader* header() const;
    // The sources of its halves, for messages.
    std::string where() const;
};

struct DiskSet {
    std::vector<SetDisk> disks; // every chosen disk in order, missing ones included
    int total = 0;              // disks in the whole set, as far as it is known
    bool lengthknown = true;    // false when the set may go on past the track plan's 21 disks
    std::uint32_t rate = 0;     // 0 when the headers say 0 and no rate was given
    std::string trackname;      // the first disk's track name, UTF-8, trailing spaces dropped
    std::vector<Message> gaps;  // "disk 3 of 5 missing", "disk 2 of 5: half 2 missing"
    // Every file a half was found in, of the chosen disks and the others alike.
    std::vector<std::filesystem::path::string_type> sourcefiles;
    // The samples the chosen disks give the wave.
    std::uint64_t samplebytes() const;
};

// Puts the halves together. Raises SourceError when they cannot make one set: the same half
// twice with different bytes, halves of one disk with different headers, disks of different
// recordings (rate or track plan), a disk past its own track plan, a choice outside the set.
DiskSet assembleset(std::vector<Half> halves, const SetChoice& choice, const Warn& warn);

// Where a set's samples go, in order: runs of bytes from memory (the silence of a gap) and
// extents of the source files, which the sink reads or copies itself.
class SetSink {
public:
    virtual ~SetSink() = default;
    virtual void bytes(const std::uint8_t* data, std::size_t count) = 0;
    // Raises SourceError when the file no longer holds the extent, IoError.
    virtual void extent(const Extent& extent) = 0;
};

// Hands sink the samples of the set's disks in order, each disk cut to its planned length; a
// missing disk or half gives silence (the 8-bit mid value) of its length. progress gets
// percentages.
void readset(const DiskSet& set, SetSink& sink, const std::function<void(int)>& progress);

} // namespace zav
