// Where a program looks for the libraries it loads while running.
#pragma once

namespace zav {

// Keeps the current folder (often a recording's own folder, such as Downloads) out of the search
// for libraries loaded at run time, so that none planted there is ever loaded: on Windows the
// program's folder, the system folder and folders added on purpose are searched, nothing else.
// Elsewhere the loader never searches the current folder, and this does nothing. Called first
// thing in main.
void safe_library_search();

} // namespace zav
