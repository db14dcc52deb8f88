#include "zav/system/interruptcleanup.h"
#include "zav/system/interruptplatform.h"

#include <cstdio>
#include <direct.h>

namespace zav {

void removenow(const NativeChar* name) {
    if (_wremove(name) != 0) {
        _wrmdir(name);
    }
}

void catchhangup(void (*)(int)) {} // no such signal

// Signals cannot be held on Windows: a console's Ctrl-C arrives on a thread of its own.
struct InterruptsHeld::Saved {};
InterruptsHeld::InterruptsHeld() = default;
InterruptsHeld::~InterruptsHeld() = default;

} // namespace zav
