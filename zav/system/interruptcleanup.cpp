#include "zav/system/interruptcleanup.h"

#include "zav/system/interruptplatform.h"

#include <array>
#include <atomic>
#include <csignal>

namespace zav {

namespace {

// A handler may only look at lock-free atomics: one pointer to each file's name.
constexpr int SLOTS = 16;
std::array<std::atomic<const NativeChar*>, SLOTS> registered{};

extern "C" void oninterrupt(int signal) {
    // Newest first: the files in a temporary folder go before the folder.
    for (auto slot = registered.rbegin(); slot != registered.rend(); ++slot) {
        if (const NativeChar* name = slot->load()) {
            removenow(name);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void remove_temporaries_on_interrupt() {
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, oninterrupt);
    }
    catchhangup(oninterrupt);
}

RemovedOnInterrupt::RemovedOnInterrupt(std::filesystem::path file)
    : file_(std::move(file)), slot_(-1) {
    for (int i = 0; i < SLOTS; ++i) {
        const NativeChar* empty = nullptr;
        if (registered[i].compare_exchange_strong(empty, file_.c_str())) {
            slot_ = i;
            return;
        }
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
    if (slot_ >= 0) {
        registered[slot_].store(nullptr);
    }
}

} // namespace zav
