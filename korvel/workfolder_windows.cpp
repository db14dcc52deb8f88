/*
 * Puts the Windows variable first; the others serve when it is unset or relative.
 */
#include "korvel/workfolder.h"

std::vector<DataHome> datahomes() {
    return {{"LOCALAPPDATA", ""}, {"XDG_DATA_HOME", ""}, {"HOME", ".local/share"}};
}
