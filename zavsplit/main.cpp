// zavsplit: splits "tempdisk.dat" of the current folder into result/disk<N>_1 and _2.
#include "filesizelimit.h"
#include "splitter.h"
#include "version.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {
constexpr int EXIT_IO_FAILURE = 1;

void usage(std::ostream& out) {
    out << "Usage: zavsplit\n"
           "Splits the transfer file tempdisk.dat of the current folder into\n"
           "result/disk<N>_1 and result/disk<N>_2, eight Hobeta files each.\n"
           "  -h, --help     show this text\n"
           "  -V, --version  show the version\n";
}

bool asks(int argc, char** argv, std::string_view shortform, std::string_view longform) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == shortform || argument == longform) {
            return true;
        }
    }
    return false;
}

// A converter script of the user's own may pass a folder or a disk number: the split must still
// run, so arguments only earn a warning.
void warnaboutarguments(int argc, char** argv) {
    if (argc <= 1) {
        return;
    }
    std::string ignored;
    for (int i = 1; i < argc; ++i) {
        ignored += (i > 1 ? " '" : "'") + std::string(argv[i]) + "'";
    }
    std::cerr << "zavsplit: ignoring " << (argc > 2 ? "arguments " : "argument ") << ignored
              << "; it takes none (see --help)" << std::endl;
}
} // namespace

int main(int argc, char** argv) {
    zav::failwritespastfilesizelimit();
    if (asks(argc, argv, "-h", "--help")) {
        usage(std::cout);
        return 0;
    }
    if (asks(argc, argv, "-V", "--version")) {
        std::cout << "zavsplit " << zav::VERSION << std::endl;
        return 0;
    }
    warnaboutarguments(argc, argv);
    std::error_code error;
    const std::filesystem::path basedir = std::filesystem::current_path(error);
    if (error) {
        std::cout << "zavsplit: Cannot find the current folder: " << error.message() << std::endl;
        return EXIT_IO_FAILURE;
    }
    static zav::Splitter splitter; // holds the 65,280-byte sector buffer
    return splitter.run(basedir, std::cout);
}
