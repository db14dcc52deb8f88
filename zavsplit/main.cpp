// zavsplit: splits "tempdisk.dat" of the current folder into result/disk<N>_1 and _2.
#include "splitter.h"

#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>

namespace {
constexpr int EXIT_IO_FAILURE = 1;
constexpr int EXIT_USAGE = 2;

void usage(std::ostream& out) {
    out << "Usage: zavsplit\n"
           "Splits the transfer file tempdisk.dat of the current folder into\n"
           "result/disk<N>_1 and result/disk<N>_2, eight Hobeta files each.\n";
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view option = argv[1];
        if (option == "-h" || option == "--help") {
            usage(std::cout);
            return 0;
        }
        std::cerr << "zavsplit: unexpected argument '" << option << "'; see --help\n";
        return EXIT_USAGE;
    }
    std::error_code error;
    const std::filesystem::path basedir = std::filesystem::current_path(error);
    if (error) {
        std::cout << "zavsplit: Cannot find the current folder: " << error.message() << std::endl;
        return EXIT_IO_FAILURE;
    }
    static zavsplit::Splitter splitter; // holds the 65,280-byte sector buffer
    return splitter.run(basedir, std::cout);
}
