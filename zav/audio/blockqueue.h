// The blocks of samples between the import's two threads: one decodes, mixes and resamples, the
// other makes the 8-bit samples and writes them. Bounded, and its blocks go round (giveback(),
// spare()), so that memory stays flat whatever the length; either side may stop both (a failure,
// a cancel).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace zav::audioimport {

class BlockQueue {
public:
    explicit BlockQueue(std::size_t capacity) : capacity_(capacity) {}

    // Waits for room; false once the queue was stopped.
    bool push(std::vector<float> block) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || blocks_.size() < capacity_; });
        if (stopped_) {
            return false;
        }
        blocks_.push_back(std::move(block));
        changed_.notify_all();
        return true;
    }

    // Waits for a block; nothing after the last one (close()) or once stopped.
    std::optional<std::vector<float>> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || closed_ || !blocks_.empty(); });
        if (stopped_ || blocks_.empty()) {
            return std::nullopt;
        }
        std::vector<float> block = std::move(blocks_.front());
        blocks_.pop_front();
        changed_.notify_all();
        return block;
    }

    // A block that was popped and used, for push() to fill again: the blocks go round, and
    // nothing is allocated once the first few are.
    void giveback(std::vector<float> block) {
        block.clear();
        const std::lock_guard lock(mutex_);
        spares_.push_back(std::move(block));
    }

    // An empty block to fill: one given back, or a new one.
    std::vector<float> spare() {
        const std::lock_guard lock(mutex_);
        if (spares_.empty()) {
            return {};
        }
        std::vector<float> block = std::move(spares_.back());
        spares_.pop_back();
        return block;
    }

    // No more blocks come: pop() gives the rest, then nothing.
    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    // Both sides give up at once.
    void stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<float>> blocks_;
    std::vector<std::vector<float>> spares_;
    bool closed_ = false;
    bool stopped_ = false;
};

} // namespace zav::audioimport
