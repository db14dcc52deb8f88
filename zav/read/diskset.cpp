/*
 * Turns a loose list of halves into one ordered set of disks, then streams that set's samples to a
 * sink. assembleset groups the halves by disk number, checks that they agree, and takes the length
 * of the set from the first disk's track plan. Conflicts are thrown as SourceError, while gaps are
 * kept as messages in the set. readset then walks the finished set and relies on the byte count
 * assembleset stored in each disk, both to cut the data and to work out percentages.
 */
#include "zav/read/diskset.h"

#include "zav/format/geometry.h"
#include "zav/format/headertext.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace zav {

namespace {

constexpr std::uint8_t SILENCE = 128; // the 8-bit mid value
constexpr std::size_t READ_BLOCK = 256 * 1024;
constexpr int PERCENT = 100;

// Compares the headers byte for byte, so a different name or time counts as much as a different
// rate.
bool sameheader(const ZavHeader& first, const ZavHeader& second) {
    return std::memcmp(&first, &second, sizeof first) == 0;
}

// How many disks the track plan names: its entries up to the first unused one.
int planneddisks(const TrackPlan& plan) {
    // A plan whose third entry is the first unused one gives 2. With no unused entry, find returns
    // the end and the result is the size of the whole plan.
    return static_cast<int>(std::find(plan.begin(), plan.end(), PLAN_UNUSED) - plan.begin());
}

// Files a half under its disk number. The first arrival keeps the place; an identical copy from
// another source is dropped, and a differing one is thrown as an error.
void addhalf(std::map<int, SetDisk>& disks, Half half) {
    const int disk = disknumber(half.header);
    // try_emplace leaves an existing slot alone, so a disk's second half joins the first. The byte
    // count stays 0 until assembleset works it out.
    SetDisk& slot = disks.try_emplace(disk, SetDisk{disk, {}, 0}).first->second;
    std::optional<Half>& place = slot.halves[static_cast<std::size_t>(half.half - 1)];
    if (!place) {
        place = std::move(half);
    } else if (!sameheader(place->header, half.header) ||
               !samebytes(place->samples, half.samples)) {
        throw SourceError(
            Message{Say::HalfDiffers,
                    {Number{disk}, Number{half.half}, Text{place->where}, Text{half.where}}});
    }
}

// Halves of one disk with different headers, or disks that differ from the first one in rate or
// track plan, cannot be read as one recording.
void check_one_recording(const std::map<int, SetDisk>& disks) {
    // Halves are compared first, so that the next loop can judge a disk by the one header that
    // header() picks.
    for (const auto& [number, disk] : disks) {
        if (disk.whole() && !sameheader(disk.halves[0]->header, disk.halves[1]->header)) {
            throw SourceError(Message{
                Say::HalvesHeadersDiffer,
                {Number{number}, Text{disk.halves[0]->where}, Text{disk.halves[1]->where}}});
        }
    }
    // The map must not be empty here. Each slot in it holds at least one half, because addhalf
    // fills the slot it makes, so header() is not null below.
    const SetDisk& first = disks.begin()->second;
    const ZavHeader& reference = *first.header();
    for (const auto& [number, disk] : disks) {
        const ZavHeader& header = *disk.header();
        const std::vector<Argument> both{Text{first.where()}, Number{first.disk},
                                         Text{disk.where()}, Number{number}};
        if (headerrate(header) != headerrate(reference)) {
            std::vector<Argument> rates = both;
            rates.insert(rates.end(), {Number{headerrate(reference)}, Number{headerrate(header)}});
            throw SourceError(Message{Say::RatesDiffer, rates});
        }
        if (header.trackplan != reference.trackplan) {
            throw SourceError(Message{Say::PlansDiffer, both});
        }
    }
}

// Each Save may carry a track name of its own, so disks with different names can be one set; but
// disks of two recordings with the same rate and plan would pass unseen, so say so.
void warn_of_other_names(const std::map<int, SetDisk>& disks, const Warn& warn) {
    const auto nameof = [](const SetDisk& disk) {
        const ZavHeader& header = *disk.header();
        return headerfield(header.name.data(), header.name.size());
    };
    const SetDisk& first = disks.begin()->second;
    const std::string firstname = nameof(first);
    for (const auto& [number, disk] : disks) {
        const std::string name = nameof(disk);
        if (name != firstname) {
            warn({Say::NamesDiffer,
                  {Number{first.disk}, Text{printable(firstname)}, Number{number},
                   Text{printable(name)}}});
            // One warning does for the set: with names A, B and C, only A against B is reported.
            return;
        }
    }
}

} // namespace

// The pointer leads into this SetDisk, so it must not be used after the disk is moved or
// destroyed.
const ZavHeader* SetDisk::header() const {
    for (const std::optional<Half>& half : halves) {
        if (half) {
            return &half->header;
        }
    }
    return nullptr;
}

// Gaps count in full, because each disk's bytes come from the track plan and not from the data
// found.
std::uint64_t DiskSet::samplebytes() const {
    std::uint64_t bytes = 0;
    for (const SetDisk& disk : disks) {
        bytes += disk.bytes;
    }
    return bytes;
}

// A source that gave both halves is named once: two halves from "a" give "a", while halves from
// "a" and "b" give "a, b". A missing disk gives an empty text.
std::string SetDisk::where() const {
    std::string text;
    for (const std::optional<Half>& half : halves) {
        if (half && text != half->where) {
            text += (text.empty() ? "" : ", ") + half->where;
        }
    }
    return text;
}

DiskSet assembleset(std::vector<Half> halves, const SetChoice& choice, const Warn& warn) {
    // Disks outside the range are not looked at: not even compared with one another.
    const int last = choice.last != 0 ? choice.last : std::numeric_limits<int>::max();
    std::map<int, SetDisk> found;
    std::vector<std::filesystem::path::string_type> sourcefiles;
    for (Half& half : halves) {
        // This comes before the half is moved away below, and before the range test.
        sourcefiles.insert(sourcefiles.end(), half.files.begin(), half.files.end());
        const int disk = disknumber(half.header);
        if (disk >= choice.first && disk <= last) {
            addhalf(found, std::move(half));
        }
    }
    if (found.empty()) {
        throw SourceError(choice.first == 1 && choice.last == 0
                              ? Message{Say::NoDiskInSources}
                              : Message{Say::NoneOfDisks, {Number{choice.first}, Number{last}}});
    }
    check_one_recording(found);
    warn_of_other_names(found, warn);

    // A copy, because the loop below moves disks out of found while it still reads this plan.
    const ZavHeader reference = *found.begin()->second.header();
    DiskSet set;
    set.total = planneddisks(reference.trackplan);
    const int highest = found.rbegin()->first;
    // With each entry in use and the last disk full, the plan cannot show where the recording
    // ends. The set then grows to the highest disk found: with 21 entries, disk 23 makes the total
    // 23, while a highest disk of 5 leaves it at 21.
    if (set.total == PLAN_ENTRIES && reference.trackplan.back() == TRACKS_PER_DISK) {
        // The plan has no room for more: the set may go on.
        set.lengthknown = false;
        set.total = std::max(set.total, highest);
        warn({Say::PlanCoversOnly, {Number{PLAN_ENTRIES}, Number{set.total}}});
    } else if (highest > set.total) {
        throw SourceError(
            Message{Say::PastThePlan,
                    {Text{found.rbegin()->second.where()}, Number{highest}, Number{set.total}}});
    }
    // The loop below runs at least once: found holds a disk inside the choice, and that disk is
    // not past the total.
    const int end = choice.last != 0 ? choice.last : set.total;
    if (end > set.total) {
        throw SourceError(Message{Say::SetHasNoDisk, {Number{set.total}, Number{end}}});
    }
    for (int number = choice.first; number <= end; ++number) {
        const auto at = found.find(number);
        // A missing disk still gets an entry with its number, so set.disks runs on without holes.
        SetDisk disk = at != found.end() ? std::move(at->second) : SetDisk{number, {}, 0};
        // Numbers past the plan get here only when the plan was full, and such disks count as full
        // ones.
        const int tracks = number <= PLAN_ENTRIES
                               ? reference.trackplan[static_cast<std::size_t>(number - 1)]
                               : TRACKS_PER_DISK;
        if (tracks > TRACKS_PER_DISK) {
            throw SourceError(Message{Say::PlanTooManyTracks,
                                      {Text{disk.where()}, Number{number}, Number{tracks}}});
        }
        // The planned length applies to a missing disk too, so the disks after it keep their place
        // in time.
        disk.bytes = std::uint64_t(tracks) * BYTES_PER_TRACK;
        if (!disk.halves[0] && !disk.halves[1]) {
            set.gaps.push_back({Say::DiskMissing, {Number{number}, Number{set.total}}});
        } else {
            for (int half = 1; half <= HALVES; ++half) {
                if (!disk.halves[static_cast<std::size_t>(half - 1)]) {
                    set.gaps.push_back(
                        {Say::HalfMissing, {Number{number}, Number{set.total}, Number{half}}});
                }
            }
        }
        set.disks.push_back(std::move(disk));
    }
    set.sourcefiles = std::move(sourcefiles);
    // A chosen rate replaces the headers' rate only here; disks whose headers differ in rate have
    // already been refused.
    set.rate = choice.rate ? *choice.rate : headerrate(reference);
    set.trackname = headerfield(reference.name.data(), reference.name.size());
    return set;
}

void readset(const DiskSet& set, SetSink& sink, const std::function<void(int)>& progress) {
    const std::uint64_t total = set.samplebytes();
    std::uint64_t done = 0;
    // No percentage equals -1, so the first piece is always reported, even at 0 percent.
    int shown = -1;
    // Percentages are rounded down and passed on only when they change, so there are at most 101
    // calls however many pieces there are. An empty progress function is allowed.
    const auto advance = [&](std::uint64_t count) {
        done += count;
        const int percent = static_cast<int>(done * PERCENT / std::max<std::uint64_t>(total, 1));
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    };
    std::vector<std::uint8_t> silence; // made at the first gap
    for (const SetDisk& disk : set.disks) {
        for (std::size_t half = 0; half < HALVES; ++half) {
            // The part of the planned length that falls in this half. A disk of HALF_BYTES + 1,000
            // bytes gives the whole first half and 1,000 bytes of the second. The comparison keeps
            // the unsigned subtraction from wrapping.
            const std::uint64_t before = half * std::uint64_t{HALF_BYTES};
            std::uint64_t left =
                disk.bytes > before ? std::min<std::uint64_t>(HALF_BYTES, disk.bytes - before) : 0;
            if (!disk.halves[half]) {
                // Only the first gap fills the buffer; later calls find it at full size already.
                silence.resize(READ_BLOCK, SILENCE);
                while (left > 0) {
                    const auto piece =
                        static_cast<std::size_t>(std::min<std::uint64_t>(READ_BLOCK, left));
                    sink.bytes(silence.data(), piece);
                    left -= piece;
                    advance(piece);
                }
                continue;
            }
            for (const Extent& extent : disk.halves[half]->samples) {
                for (std::uint64_t at = 0; at < extent.bytes && left > 0;) {
                    // A piece ends at the block size, the end of the extent or the end of the
                    // planned length, whichever comes first. An extent of 300,000 bytes goes out
                    // as 262,144 and 37,856 if the plan wants it all.
                    const std::uint64_t piece =
                        std::min({std::uint64_t{READ_BLOCK}, extent.bytes - at, left});
                    sink.extent(
                        {extent.file, extent.offset + at, piece, extent.volume, extent.opened});
                    at += piece;
                    left -= piece;
                    advance(piece);
                }
            }
        }
    }
}

} // namespace zav
