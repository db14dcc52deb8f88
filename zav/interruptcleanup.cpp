/*
 * Keeps a fixed table of pointers to the names of temporary files, which a signal handler walks to
 * remove them before the process ends. RemovedOnInterrupt objects fill and empty the slots, and
 * removetemporariesoninterrupt must have run for the table to matter. InterruptsHeld puts the
 * signals off for a stretch of code on POSIX systems and does nothing on Windows.
 */
#include "zav/interruptcleanup.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <direct.h>
#endif

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace zav {

namespace {

using NativeChar = std::filesystem::path::value_type;

// A handler may only look at lock-free atomics: one pointer to each file's name.
constexpr int SLOTS = 16;
std::array<std::atomic<const NativeChar*>, SLOTS> registered{};

// A file, or an empty folder.
void removenow(const NativeChar* name) {
#ifdef _WIN32
    if (_wremove(name) != 0) {
        _wrmdir(name);
    }
#else
    // unlink and rmdir may both be called from a signal handler; a failure is ignored, as nothing
    // more can be done there.
    if (::unlink(name) != 0) {
        ::rmdir(name);
    }
#endif
}

extern "C" void oninterrupt(int signal) {
    // Newest first: the files in a temporary folder go before the folder.
    for (auto slot = registered.rbegin(); slot != registered.rend(); ++slot) {
        if (const NativeChar* name = slot->load()) {
            removenow(name);
        }
    }
    // With the default action back in place, the raised signal ends the process with that signal's
    // own status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

#ifdef _WIN32

struct InterruptsHeld::Saved {};
InterruptsHeld::InterruptsHeld() = default;
InterruptsHeld::~InterruptsHeld() = default;

#else

struct InterruptsHeld::Saved {
    sigset_t mask;
};

InterruptsHeld::InterruptsHeld() : saved_(std::make_unique<Saved>()) {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&interrupts, signal);
    }
    // A signal that arrives while blocked stays pending and is delivered once the mask allows it.
    pthread_sigmask(SIG_BLOCK, &interrupts, &saved_->mask);
}

InterruptsHeld::~InterruptsHeld() {
    // Puts back the earlier mask instead of unblocking, so an inner object leaves the signals
    // blocked for an outer one.
    pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr);
}

#endif

void removetemporariesoninterrupt() {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, oninterrupt);
    }
#ifdef SIGHUP
    std::signal(SIGHUP, oninterrupt);
#endif
}

RemovedOnInterrupt::RemovedOnInterrupt(std::filesystem::path file)
    : file_(std::move(file)), slot_(-1) {
    for (int i = 0; i < SLOTS; ++i) {
        // Reset on each turn, because a failed exchange stores the slot's pointer in it.
        const NativeChar* empty = nullptr;
        if (registered[i].compare_exchange_strong(empty, file_.c_str())) {
            slot_ = i;
            return;
        }
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    // Empties the slot before file_ frees the characters it points to; the file itself is left
    // alone. With all 16 slots taken slot_ stayed -1.
    if (slot_ >= 0) {
        registered[slot_].store(nullptr);
    }
}

} // namespace zav
