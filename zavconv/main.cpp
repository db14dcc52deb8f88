// zavconv: a whole wave to ZAV disks from the command line, with TR-DOS disk images.
#include "zav/filesizelimit.h"
#include "zav/interruptcleanup.h"
#include "zav/version.h"
#include "zavconv/conversion.h"

#include <exception>
#include <iostream>

namespace {

int run(int argc, char* argv[]) {
    zavconv::Options options;
    try {
        options = zavconv::parseoptions(argc, argv);
    } catch (const zavconv::UsageError& error) {
        std::cerr << "zavconv: " << error.what() << "; see --help" << std::endl;
        return zavconv::EXIT_USAGE;
    }
    if (options.help) {
        std::cout << zavconv::usagetext();
        return zavconv::EXIT_OK;
    }
    if (options.version) {
        std::cout << "zavconv " << zav::VERSION << std::endl;
        return zavconv::EXIT_OK;
    }
    return zavconv::convert(options, std::cout, std::cerr);
}

} // namespace

int main(int argc, char* argv[]) {
    zav::failwritespastfilesizelimit();
    zav::removetemporariesoninterrupt();
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "zavconv: " << error.what() << std::endl;
        return zavconv::EXIT_IO_FAILURE;
    }
}
