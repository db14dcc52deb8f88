// Fuzz target: the splitter over arbitrary disk headers and transfer file lengths, all that it
// looks at. An input is a 128-byte disk header, then the transfer file's length as 4 bytes, lowest
// first (a shorter input is padded with zero bytes). The sample bytes are one fixed block, never
// copied; the files go to memory, where their plan is checked.
#include "zav/binaryfile.h"
#include "zav/hobeta.h"
#include "zav/resultlayout.h"
#include "zav/splitter.h"
#include "zav/transfersplit.h"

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
constexpr int FILES_PER_HALF = 8;

// Keeps the headers the files would get, and checks each half's plan as it comes.
class MemoryOutput : public zav::SplitOutput {
public:
    void startdisk(int disk) override {
        check(disk >= 1 && disk <= zav::LAST_DISK, "the disk number is 1 to 256");
        disk_ = disk;
    }
    void savefile(int half, const zav::SplitFile& file) override {
        check(half == 1 || half == zav::HALVES, "a file of half 1 or 2");
        check(file.body != nullptr && file.sectors >= 1, "a file has a body");
        const int index = files_[half - 1]++;
        check(index < FILES_PER_HALF, "eight files a half");
        check(file.type == '1' + index, "the files of a half come in order");
        headers_[half - 1][index] = zav::hobeta::makeheader(zav::HOBETA_NAME, file.type, file.start,
                                                            file.length, file.sectors);
        sectors_[half - 1] += index == 0 ? 0 : file.sectors;
    }
    void verify(const zav::ZavHeader& header) const {
        check(disk_ == zav::disknumber(header), "the folders of the header's disk");
        for (int half = 0; half < zav::HALVES; ++half) {
            check(files_[half] == FILES_PER_HALF, "every file of a half");
            check(sectors_[half] == zav::HALF_SECTORS, "the sample files hold half a disk");
            check(headers_[half][0].start.value() == (half == 0 ? 257u : 513u),
                  "the header file says which half it is");
        }
    }

private:
    int disk_ = 0;
    std::array<int, zav::HALVES> files_{};
    std::array<int, zav::HALVES> sectors_{};
    std::array<std::array<zav::hobeta::Header, FILES_PER_HALF>, zav::HALVES> headers_{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zav::Splitter splitter;
    std::array<std::uint8_t, sizeof(zav::ZavHeader) + LENGTH_BYTES> input{};
    std::memcpy(input.data(), data, std::min(size, input.size()));
    zav::ZavHeader header{};
    std::memcpy(&header, input.data(), sizeof header);
    const std::uint32_t length = zav::readlittleendian(input.data() + sizeof header, LENGTH_BYTES);

    try {
        zav::checktransfersize(zav::TRANSFER_NAME, length);
    } catch (const zav::IoError&) {
        check(length < static_cast<std::uint32_t>(zav::TRANSFER_BYTES), "whole files are split");
        return 0;
    }
    check(length >= static_cast<std::uint32_t>(zav::TRANSFER_BYTES), "short files are refused");
    std::size_t remaining = length - sizeof header;
    const auto read = [&remaining](std::uint8_t*, std::size_t count) {
        check(count <= remaining, "never reads past the end of the transfer file");
        remaining -= count;
    };
    MemoryOutput output;
    splitter.writedisk(header, read, output);
    output.verify(header);
    check(remaining == length - static_cast<std::size_t>(zav::TRANSFER_BYTES),
          "reads exactly one disk");
    return 0;
}
