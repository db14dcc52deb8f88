// The wave scan: from the first 256 bytes of a RIFF WAVE alone, where its 8-bit samples lie, how
// long they are, their rate and playing time, and the ZAV disks they fill.
#pragma once

#include "zav/format/geometry.h"
#include "zav/system/message.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// Reads up to count bytes at offset of the file into buffer, opening it read-only; returns the
// number of bytes read (fewer at the end of the file). Raises IoError on any failure.
std::size_t rdfile(const std::filesystem::path& name, std::int64_t offset, std::size_t count,
                   std::uint8_t* buffer);

// The little-endian number of the n bytes of the window from index, accumulated in 32 bits (so
// it may come out negative); n <= 0 gives 0, and bytes outside the window count as 0.
std::int32_t getnum(const ScanWindow& hdrbuf, int index, int n);

struct WaveScan {
    std::int32_t wavelen = 0; // sample bytes, as the data chunk's size field gives them
    std::int32_t waveofs = 0; // offset in the file of the first sample byte
    std::int32_t rate = 0;    // the low 16 bits of the format chunk's rate field
    std::int32_t seconds = 0; // playing time
    std::int32_t disktotal = 0;
    TrackPlan trackplan{};
};

// Scans the header window: a RIFF WAVE whose "data" chunk header lies inside the window, of a
// size below 2^31 and a rate whose low 16 bits are not 0. Anything else gives nothing.
std::optional<WaveScan> wavecheck(const ScanWindow& hdrbuf);

// The scan of the same wave with another length of samples: its time, disks and track plan
// follow.
WaveScan withlength(WaveScan scan, std::int32_t wavelen);
// The scan of count sample bytes from first on, as if the wave held only those: the disks, the
// track plan and the time of a part.
WaveScan withrange(WaveScan scan, std::int32_t first, std::int32_t count);

// The four report lines of a scan: length, rate, time and the number of disks.
std::vector<Message> reportlines(const WaveScan& scan);

// The Time field's text for a scan, "TIME: mm:ss".
std::string timefieldtext(const WaveScan& scan);

} // namespace zav
