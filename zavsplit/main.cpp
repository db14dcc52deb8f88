// zavsplit: splits "tempdisk.dat" of the current folder into result/disk<N>_1 and _2.
#include "zav/cli/console.h"
#include "zav/cli/exitstatus.h"
#include "zav/cli/version.h"
#include "zav/system/binaryfile.h"
#include "zav/system/filesizelimit.h"
#include "zav/system/interruptcleanup.h"
#include "zav/system/librarysearch.h"
#include "zav/write/transfersplit.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {
using zav::EXIT_FAILED;

// The option names are plain text here and in the warning of readarguments, so renaming TRD_OPTION
// or SCL_OPTION means editing both.
void usage(std::ostream& out) {
    out << "Usage: zavsplit\n"
           "Splits the transfer file tempdisk.dat of the current folder into\n"
           "result/disk<N>_1 and result/disk<N>_2, eight Hobeta files each.\n"
           "  --trd          also write a TR-DOS disk image of each half, result/disk<N>_<H>.trd\n"
           "  --scl          also write an SCL image of each half, result/disk<N>_<H>.scl\n"
           "  -h, --help     show this text\n"
           "  -V, --version  show the version\n";
}

// Looks through all the arguments, so a wanted option is found wherever it stands and whatever
// unknown ones surround it.
bool asks(int argc, char** argv, std::string_view shortform, std::string_view longform) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == shortform || argument == longform) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view TRD_OPTION = "--trd";
constexpr std::string_view SCL_OPTION = "--scl";

// The images asked for. A converter script of the user's own may pass other arguments (a folder,
// a disk number): the split must still run, so they only earn one warning line.
zav::ImageKinds readarguments(int argc, char** argv) {
    zav::ImageKinds kinds;
    std::string ignored;
    int unknown = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == TRD_OPTION) {
            kinds.trd = true;
        } else if (argument == SCL_OPTION) {
            kinds.scl = true;
        } else {
            // The counter is tested before it goes up, so only later arguments get a space in
            // front: x and 5 become 'x' '5'.
            ignored += (unknown++ > 0 ? " '" : "'") + std::string(argument) + "'";
        }
    }
    if (unknown > 0) {
        std::cerr << "zavsplit: ignoring " << (unknown > 1 ? "arguments " : "argument ") << ignored
                  << "; it knows only --trd and --scl (see --help)" << std::endl;
    }
    return kinds;
}

int split(int argc, char** argv) {
    // Both questions come before readarguments, which would take -h or -V for an unknown argument.
    // With both given, help wins, and nothing is split.
    if (asks(argc, argv, "-h", "--help")) {
        usage(std::cout);
        return 0;
    }
    if (asks(argc, argv, "-V", "--version")) {
        std::cout << "zavsplit " << zav::VERSION << std::endl;
        return 0;
    }
    const zav::ImageKinds kinds = readarguments(argc, argv);
    std::error_code error;
    // Given an error code, the call reports a failure there instead of throwing, so the message
    // below can say what could not be found.
    const std::filesystem::path basedir = std::filesystem::current_path(error);
    if (error) {
        std::cout << "zavsplit: Cannot find the current folder: " << error.message() << std::endl;
        return EXIT_FAILED;
    }
    // Only IoError is handled here; other exceptions derived from std::exception pass on to main,
    // which reports them in the same form and with the same status.
    try {
        zav::splittransfer(basedir, kinds);
    } catch (const zav::IoError& error) {
        std::cout << "zavsplit: " << error.what() << std::endl;
        return EXIT_FAILED;
    }
    return 0;
}
} // namespace

// The set-up calls stand before split so that they have been made by the time files are read or
// written. The catch turns an exception that split lets through into a message and EXIT_FAILED,
// where it would otherwise terminate the program.
int main(int argc, char** argv) {
    zav::safe_library_search();
    zav::fail_writes_past_file_size_limit();
    zav::remove_temporaries_on_interrupt();
    zav::useutf8console();
    try {
        return split(argc, argv);
    } catch (const std::exception& error) {
        std::cout << "zavsplit: " << error.what() << std::endl;
        return EXIT_FAILED;
    }
}
