// ZAV disk geometry and transfer file layout, shared by korvel and zavsplit.
#pragma once

#include <cstdint>

namespace zav {

constexpr int BYTES_PER_SECTOR = 256;
constexpr int BYTES_PER_TRACK = 10240;
constexpr int TRACKS_PER_DISK = 80;
constexpr int DISK_BYTES = BYTES_PER_TRACK * TRACKS_PER_DISK; // 819,200 sample bytes
constexpr int HALVES = 2;                                     // each one folder of Hobeta files
constexpr int HALF_BYTES = DISK_BYTES / HALVES;               // 409,600
constexpr int HALF_SECTORS = HALF_BYTES / BYTES_PER_SECTOR;   // 1,600

// The track plan has one entry per disk; 255 marks a disk the samples do not reach.
constexpr int PLAN_ENTRIES = 21;
constexpr std::uint8_t PLAN_UNUSED = 255;

// The disk header numbers disks in one byte: disk 257 would come out as disk 1.
constexpr int LAST_DISK = 256;

// The transfer file: a disk header followed by the disk's sample block.
constexpr int HEADER_BYTES = 128;
constexpr int TRANSFER_BYTES = HEADER_BYTES + DISK_BYTES; // 819,328
constexpr const char* TRANSFER_NAME = "tempdisk.dat";

// Disk header fields (offsets into the 128-byte header).
constexpr const char* HEADER_SIGNATURE = "ZAV format v1.0";
constexpr int SIGNATURE_BYTES = 15;
constexpr int DISK_INDEX_OFFSET = 15;
constexpr int NAME_OFFSET = 16;
constexpr int NAME_BYTES = 32;
constexpr int TIME_OFFSET = 48;
constexpr int TIME_BYTES = 11;
constexpr int RATE_OFFSET = 59;
constexpr int PLAN_OFFSET = 61;

} // namespace zav
