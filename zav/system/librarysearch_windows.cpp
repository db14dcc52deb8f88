/*
 * Narrows the DLL search of the whole process for later loads.
 */
#include "zav/system/librarysearch.h"

#include <windows.h>

namespace zav {

void safe_library_search() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

} // namespace zav
