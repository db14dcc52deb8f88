// Fuzz target: what the splitter looks at, arbitrary disk headers and transfer file lengths. An
// input is a 128-byte disk header, then the transfer file's length as 4 bytes, lowest first (a
// shorter input is padded with zero bytes). A length that holds no whole disk is refused; the
// plan of any disk is sixteen files, eight a half in order, whose sample files take every sample
// byte once, in order, and the header files say which half they are.
#include "zav/format/diskheader.h"
#include "zav/format/littleendian.h"
#include "zav/format/resultlayout.h"
#include "zav/system/ioerror.h"
#include "zav/write/splitter.h"
#include "zav/write/transfersplit.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "splitter invariant broken: %s\n", what);
        std::abort();
    }
}

constexpr std::size_t LENGTH_BYTES = 4;

void checkplan(const zav::DiskPlan& plan) {
    std::array<int, zav::HALVES> files{};
    std::uint32_t nextsample = 0;
    for (const zav::PlannedFile& file : plan) {
        check(file.half == 1 || file.half == zav::HALVES, "a file of half 1 or 2");
        const int index = files[file.half - 1]++;
        check(file.type == zav::HEADER_FILE_TYPE + index, "the files of a half come in order");
        check(file.sectors >= 1, "a file has a body");
        if (file.header) {
            check(file.start == (file.half == 1 ? 257u : 513u), "the header file names its half");
            check(file.bytes() >= sizeof(zav::ZavHeader), "the header file holds the header");
            continue;
        }
        check(file.sampleoffset == nextsample, "the sample files hold the samples in order");
        check(file.sampleoffset / zav::HALF_BYTES == std::uint32_t(file.half - 1),
              "a half's files hold its own samples");
        nextsample += file.bytes();
    }
    check(files[0] == zav::FILES_PER_HALF && files[1] == zav::FILES_PER_HALF, "eight files a half");
    check(nextsample == zav::DISK_BYTES, "the sample files hold the whole disk");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool planchecked = (checkplan(zav::splitplan()), true);
    check(planchecked, "the plan was checked");
    std::array<std::uint8_t, sizeof(zav::ZavHeader) + LENGTH_BYTES> input{};
    std::memcpy(input.data(), data, std::min(size, input.size()));
    zav::ZavHeader header{};
    std::memcpy(&header, input.data(), sizeof header);
    const std::uint32_t length =
        zav::read_little_endian(input.data() + sizeof header, LENGTH_BYTES);

    try {
        zav::check_transfer_size(zav::TRANSFER_NAME, length);
    } catch (const zav::IoError&) {
        check(length < static_cast<std::uint32_t>(zav::TRANSFER_BYTES), "whole files are split");
        return 0;
    }
    check(length >= static_cast<std::uint32_t>(zav::TRANSFER_BYTES), "short files are refused");
    const int disk = zav::disknumber(header);
    check(disk >= 1 && disk <= zav::LAST_DISK, "the disk number is 1 to 256");
    const auto folder = zav::halffolder(zav::RESULT_FOLDER, disk, 2).filename().string();
    check(folder == "disk" + std::to_string(disk) + "_2", "the half folders of the header's disk");
    return 0;
}
