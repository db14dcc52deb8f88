/*
 * Leaves the PATH untouched, so that callers need no platform check.
 */
#include "korvel/programpath.h"

void put_program_folder_on_path(const QString&) {}
