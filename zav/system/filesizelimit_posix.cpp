#include "zav/system/filesizelimit.h"

#include <csignal>

namespace zav {

namespace {
// A handler that does nothing, rather than SIG_IGN: an ignored signal stays ignored in every
// program started from here, a caught one is reset to its default by exec.
void onfilesizelimit(int) {}
} // namespace

void fail_writes_past_file_size_limit() {
    struct sigaction action {};
    action.sa_handler = onfilesizelimit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace zav
