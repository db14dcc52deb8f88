// zavconv: a whole wave to ZAV disks from the command line, with TR-DOS disk images.
#include "zav/console.h"
#include "zav/filesizelimit.h"
#include "zav/interruptcleanup.h"
#include "zav/version.h"
#include "zavconv/conversion.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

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
    zav::useutf8console();
    // Arguments as UTF-8 on every platform, as getopt takes them.
    std::vector<std::string> arguments = zav::utf8arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    try {
        return run(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::exception& error) {
        std::cerr << "zavconv: " << error.what() << std::endl;
        return zavconv::EXIT_IO_FAILURE;
    }
}
