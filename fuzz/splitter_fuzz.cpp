// Fuzz target: the splitter run over arbitrary transfer files. It writes the 16 files of the right
// sizes or fails with status 1 and a message; it never crashes.
#include "zav/splitter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "splitter invariant broken: %s\n", what);
        std::abort();
    }
}

std::filesystem::path workfolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        auto path = base / ("zavsplit-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zav::Splitter splitter;
    const auto folder = workfolder();
    std::filesystem::remove_all(folder / "result");
    std::ofstream(folder / "tempdisk.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::ostringstream report;
    const int status = splitter.run(folder, report);
    if (size < static_cast<std::size_t>(zav::TRANSFER_BYTES)) {
        check(status == 1, "a short transfer file fails");
        check(!std::filesystem::exists(folder / "result"), "a short transfer file creates nothing");
    }
    if (status != 0) {
        check(status == 1 && !report.str().empty() && report.str().back() == '\n',
              "a failure reports one line");
        return 0;
    }
    check(report.str().empty(), "success prints nothing");
    zav::ZavHeader header{};
    std::memcpy(&header, data, sizeof header);
    const int disk = zav::disknumber(header);
    for (int half = 1; half <= 2; ++half) {
        const auto dir = zav::halffolder(folder / "result", disk, half);
        for (int k = 1; k <= 8; ++k) {
            const std::uintmax_t body = k == 1 ? 256 : k == 8 ? 70 * 256 : 255 * 256;
            const auto file = dir / ("ZAV_DISK.$" + std::to_string(k));
            check(std::filesystem::file_size(file) == 17 + body, "a Hobeta file of the right size");
        }
    }
    return 0;
}
