/*
 * The calling thread and one helper draw indices from a shared counter until it reaches count or a
 * call fails.
 */
#include "zav/system/twoatatime.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace zav {

void twoatatime(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first;
    std::mutex firstlock;
    const auto worker = [&] {
        for (std::size_t index = next++; index < count && !failed; index = next++) {
            try {
                work(index);
            } catch (...) {
                // An exception leaving the helper's thread function would end the program, so it
                // is kept here for the caller.
                const std::lock_guard lock(firstlock);
                if (!first) {
                    first = std::current_exception();
                }
                failed = true;
            }
        }
    };
    if (count > 1) {
        std::thread other(worker);
        worker();
        other.join();
    } else {
        worker();
    }
    // After join() the helper can no longer write first, so it is read without the lock.
    if (first) {
        std::rethrow_exception(first);
    }
}

} // namespace zav
