// Disk preparation: the wave scan, the disk plan, the disk header and the transfer file.
#pragma once

#include "geometry.h"
#include "windowops.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace korvel {

constexpr int HEADER_WINDOW_BYTES = 256;

// Reads up to count bytes at offset of the file into buffer, opening it read-only; returns the
// number of bytes read (fewer at the end of the file). Raises zav::IoError on any failure.
std::size_t rdfile(const std::filesystem::path& name, std::int64_t offset, std::size_t count,
                   std::uint8_t* buffer);

class DiskPrep {
public:
    // programdir is where the transfer file is written: the folder the converter script runs in.
    DiskPrep(WindowOps& window, std::filesystem::path programdir);

    // The analysis state. disktotal 0 means no usable wave is loaded.
    std::int32_t disktotal = 0;
    std::int32_t wavelen = 0;
    std::int32_t waveofs = 0;
    std::array<std::uint8_t, zav::PLAN_ENTRIES> trackplan{};
    std::array<std::uint8_t, HEADER_WINDOW_BYTES> hdrbuf{};
    // The sample block of one disk, reused by every save.
    std::unique_ptr<std::array<std::uint8_t, zav::DISK_BYTES>> databuf;

    // The little-endian number of the n bytes of hdrbuf from index; n <= 0 gives 0.
    std::int32_t getnum(int index, int n) const;

    // Scans hdrbuf; on acceptance fills the state, reports to the window and returns true.
    // On rejection changes nothing and returns false.
    bool wavecheck();

    // Reads the header window of the wave and scans it, as Browse does after the "Opening " line:
    // a short file reports nothing more, a rejected one "Incorrect wave file!". Returns whether
    // the scan accepted the wave.
    bool loadwave(const std::filesystem::path& wave);

    // Builds the 128-byte disk header for disk (from 1) at the start of hdrbuf.
    void makezavheader(int disk);

    // Builds the header of disk (from 1) in hdrbuf and reads its padded sample block into
    // databuf. Returns false when there is nothing to read (nothing loaded, or "Error reading
    // file!" reported).
    bool readdisk(int disk);

    // Writes the transfer file for disk (from 1) into the program folder. Returns false when
    // nothing was written, as readdisk.
    bool savetransfer(int disk);

    // The disk info box for the selector's position: "Disk p of n" CRLF "Tracks: t".
    std::string diskinfotext(int position) const;

    std::filesystem::path transferpath() const { return programdir_ / zav::TRANSFER_NAME; }
    const std::filesystem::path& wavepath() const { return wavepath_; }

private:
    void writetransfer();

    WindowOps& window_;
    std::filesystem::path programdir_;
    std::filesystem::path scannedpath_; // the file whose header window is in hdrbuf
    std::filesystem::path wavepath_;    // the file of the accepted scan; save reads from it
};

} // namespace korvel
