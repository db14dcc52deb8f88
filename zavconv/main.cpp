// zavconv: a whole wave to ZAV disks from the command line, with TR-DOS disk images.
#include "conversion.h"
#include "filesizelimit.h"
#include "version.h"

#include <iostream>

int main(int argc, char* argv[]) {
    zav::failwritespastfilesizelimit();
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
