/*
 * Changes the PATH of this process alone; programs started afterwards inherit it by default.
 */
#include "korvel/programpath.h"

#include <QDir>

#include <windows.h>

void put_program_folder_on_path(const QString& folder) {
    const QString path = QDir::toNativeSeparators(folder) + ";" + qEnvironmentVariable("PATH");
    SetEnvironmentVariableW(L"PATH", reinterpret_cast<const wchar_t*>(path.utf16()));
}
