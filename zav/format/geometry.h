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

// The files of each half: $1 holds the disk header, $2 to $8 the samples.
constexpr char HEADER_FILE_TYPE = '1';
constexpr char FIRST_SAMPLE_FILE_TYPE = '2';
constexpr char LAST_SAMPLE_FILE_TYPE = '8';
constexpr int FILES_PER_HALF = LAST_SAMPLE_FILE_TYPE - HEADER_FILE_TYPE + 1;
// The start field of each half's header file says which half it is.
constexpr std::uint16_t FIRST_HALF_HEADER_START = 257;
constexpr std::uint16_t SECOND_HALF_HEADER_START = 513;

// Sectors of the sample files ZAV_DISK.$2 to $8 of each half; $1 holds the disk header.
constexpr std::array<int, 7> SAMPLE_FILE_SECTORS = {255, 255, 255, 255, 255, 255, 70};
static_assert(std::accumulate(SAMPLE_FILE_SECTORS.begin(), SAMPLE_FILE_SECTORS.end(), 0) ==
                  HALF_SECTORS,
              "the sample files of a half hold exactly half a disk");

// The track plan has one entry per disk; 255 marks a disk the samples do not reach.
constexpr int PLAN_ENTRIES = 21;
constexpr std::uint8_t PLAN_UNUSED = 255;
using TrackPlan = std::array<std::uint8_t, PLAN_ENTRIES>;

// The disk header holds the rate in 16 bits; a recording is converted to no rate below 4,000 Hz.
constexpr int LARGEST_RATE = 65535;
constexpr int SMALLEST_CONVERTED_RATE = 4000;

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
