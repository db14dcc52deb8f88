/*
 * Removes temporaries with plain system calls and blocks three signals in the calling thread while
 * an InterruptsHeld lives.
 */
#include "zav/system/interruptcleanup.h"
#include "zav/system/interruptplatform.h"

#include <csignal>
#include <signal.h>
#include <unistd.h>

namespace zav {

void removenow(const NativeChar* name) {
    if (::unlink(name) != 0) {
        ::rmdir(name);
    }
}

void catchhangup(void (*handler)(int)) {
    std::signal(SIGHUP, handler);
}

struct InterruptsHeld::Saved {
    sigset_t mask;
};

InterruptsHeld::InterruptsHeld() : saved_(std::make_unique<Saved>()) {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&interrupts, signal);
    }
    pthread_sigmask(SIG_BLOCK, &interrupts, &saved_->mask);
}

InterruptsHeld::~InterruptsHeld() {
    // Putting the saved mask back, rather than unblocking, lets holds nest: an inner one leaves
    // the signals blocked for the outer.
    pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr);
}

} // namespace zav
