// The program folder on the PATH of what korvel starts, where a converter script needs it.
#pragma once

#include <QString>

// On Windows a converter script in a folder of the user's own finds zavsplit.exe in the program
// folder, as an installed zavsplit is on the PATH elsewhere: this puts folder first on the PATH
// (programpath_windows.cpp); elsewhere it does nothing (programpath_posix.cpp).
void put_program_folder_on_path(const QString& folder);
