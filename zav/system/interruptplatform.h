// What removing temporaries on an interrupt needs of the platform
// (interruptcleanup_posix.cpp, interruptcleanup_windows.cpp).
#pragma once

#include <filesystem>

namespace zav {

using NativeChar = std::filesystem::path::value_type;

// Removes a file, or an empty folder, with calls a signal handler may make.
void removenow(const NativeChar* name);

// Has handler called when the terminal hangs up, where there is such a signal.
void catchhangup(void (*handler)(int));

} // namespace zav
