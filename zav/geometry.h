// ZAV disk geometry: sectors, tracks, disks and their halves, the track plan and the transfer file.
#pragma once

#include <array>
#include <cstdint>
#include <numeric>

namespace zav {

constexpr int BYTES_PER_SECTOR = 256;
constexpr int BYTES_PER_TRACK = 10240;
constexpr int TRACKS_PER_DISK = 80;
constexpr int DISK_BYTES = BYTES_PER_TRACK * TRACKS_PER_DISK; // 819,200 sample bytes
constexpr int HALVES = 2;                                     // each one folder of Hobeta files
constexpr int HALF_BYTES = DISK_BYTES / HALVES;               // 409,600
constexpr int HALF_SECTORS = HALF_BYTES / BYTES_PER_SECTOR;   // 1,600

// Sectors of the sample files ZAV_DISK.$2 to $8 of each half; $1 holds the disk header.
constexpr std::array<int, 7> SAMPLE_FILE_SECTORS = {255, 255, 255, 255, 255, 255, 70};
static_assert(std::accumulate(SAMPLE_FILE_SECTORS.begin(), SAMPLE_FILE_SECTORS.end(), 0) ==
                  HALF_SECTORS,
              "the sample files of a half hold exactly half a disk");

// The track plan has one entry per disk; 255 marks a disk the samples do not reach.
constexpr int PLAN_ENTRIES = 21;
constexpr std::uint8_t PLAN_UNUSED = 255;
using TrackPlan = std::array<std::uint8_t, PLAN_ENTRIES>;

// The disk header numbers disks in one byte: disk 257 would come out as disk 1.
constexpr int LAST_DISK = 256;

// The first bytes of a wave, from which the scan alone decides whether it can be converted.
constexpr int SCAN_WINDOW_BYTES = 256;
using ScanWindow = std::array<std::uint8_t, SCAN_WINDOW_BYTES>;

// The transfer file: a disk header followed by the disk's sample block.
constexpr int HEADER_BYTES = 128;
constexpr int TRANSFER_BYTES = HEADER_BYTES + DISK_BYTES; // 819,328
constexpr const char* TRANSFER_NAME = "tempdisk.dat";

} // namespace zav
