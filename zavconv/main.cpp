// zavconv: a whole wave to ZAV disks from the command line, with TR-DOS disk images.
#include "zav/cli/commandline.h"
#include "zavconv/conversion.h"
#include "zavconv/options.h"

int main(int argc, char* argv[]) {
    const zav::CommandLineProgram<zavconv::Options> program{
        "zavconv",          zavconv::EXIT_FAILED, zavconv::EXIT_USAGE, zavconv::parseoptions,
        zavconv::usagetext, zavconv::convert};
    return zav::runcommandline(program, argc, argv);
}
