// zavread: ZAV disks (result folders, TR-DOS and SCL images, transfer files) back into a wave.
#include "zav/cli/commandline.h"
#include "zavread/options.h"
#include "zavread/reading.h"

int main(int argc, char* argv[]) {
    const zav::CommandLineProgram<zavread::Options> program{
        "zavread",          zavread::EXIT_FAILED, zavread::EXIT_USAGE, zavread::parseoptions,
        zavread::usagetext, zavread::readdisks};
    return zav::runcommandline(program, argc, argv);
}
