// What korvel sets up once, before its window: the title of error boxes, a file-size limit that
// fails writes instead of ending the program, and the folder it works in.
#pragma once

#include "korvel/workfolder.h"

void setup_application();

// The work folder of the running program, with the installed converter script as the template
// for a per-user folder.
WorkFolder work_folder_of_this_program();
