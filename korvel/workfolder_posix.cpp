/*
 * Gives userfolder its POSIX candidates; the first absolute one wins.
 */
#include "korvel/workfolder.h"

std::vector<DataHome> datahomes() {
    return {{"XDG_DATA_HOME", ""}, {"HOME", ".local/share"}};
}
