// Disk preparation: the analysis state of one scanned wave and the sample block of one disk of
// it at a time, written as the transfer file or handed to the splitter.
#pragma once

#include "zav/format/diskheader.h"
#include "zav/format/geometry.h"
#include "zav/format/wavescan.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zav {

using DiskBlock = std::array<std::uint8_t, DISK_BYTES>;

class DiskPrep {
public:
    DiskPrep();

    enum class Outcome { TooShort, Incorrect, Accepted };
    struct Loaded {
        Outcome outcome = Outcome::TooShort;
        WaveScan scan; // for an accepted wave
    };

    // Reads the wave's first bytes into hdrbuf and scans them. An accepted scan becomes the
    // analysis state and the wave that disks are read from; anything else leaves the state as it
    // was. Raises IoError.
    Loaded loadwave(const std::filesystem::path& wave);

    // The first bytes of the last wave read.
    const ScanWindow& hdrbuf() const { return hdrbuf_; }

    // Nothing loaded any more: no disk can be read until the next accepted scan.
    void unload() { disktotal_ = 0; }
    // Only part of the loaded wave is to be used (it holds fewer samples than its scan said, or
    // a range was asked for): cut is its scan with that part (withlength, withrange), whose
    // offset, disks and track plan become the analysis state.
    void cutto(const WaveScan& cut);

    // The analysis state. disktotal 0 means no usable wave is loaded.
    std::int32_t disktotal() const { return disktotal_; }
    std::int32_t wavelen() const { return wavelen_; }
    std::int32_t waveofs() const { return waveofs_; }
    const TrackPlan& trackplan() const { return trackplan_; }
    const std::filesystem::path& wavepath() const { return wavepath_; }

    // Whether disk (from 1) is one of the loaded wave's.
    bool hasdisk(int disk) const { return disk >= 1 && disk <= disktotal_; }

    // The tracks of disk (from 1): the plan's entry, or for disks past the plan the count the
    // wave's length gives.
    std::uint8_t tracksondisk(int disk) const;

    // Where all 819,200 samples of disk (from 1) lie in the loaded wave, of wavesize bytes: their
    // offset, or nothing for a last disk that needs padding or a wave that ends before them.
    std::optional<std::uint64_t> wholediskoffset(int disk, std::uint64_t wavesize) const;

    // Reads the sample block of disk (from 1) of the loaded wave into databuf, padded with its
    // last byte. Returns false when not a byte could be read ("Error reading file!") or the wave
    // has no such disk. Raises IoError.
    bool readdisk(int disk);

    // The sample block that readdisk filled last.
    const DiskBlock& databuf() const { return *databuf_; }

    // Writes header and databuf as the transfer file, whole or not at all: half a disk must not
    // reach the splitter. Raises IoError.
    void writetransfer(const std::filesystem::path& file, const ZavHeader& header) const;

    // readdisk, then writetransfer with the header of that disk; false as readdisk.
    bool savetransfer(const std::filesystem::path& file, const HeaderTexts& texts, int disk);

private:
    std::int32_t disktotal_ = 0;
    std::int32_t wavelen_ = 0;
    std::int32_t waveofs_ = 0;
    TrackPlan trackplan_{};
    ScanWindow hdrbuf_{};                // the header window: the first bytes of the last wave read
    std::unique_ptr<DiskBlock> databuf_; // one disk's sample block, reused for every disk
    std::filesystem::path wavepath_;     // the wave of the accepted scan
};

} // namespace zav
