#include "zav/audio/pipeline.h"

#include "zav/audio/blockqueue.h"

#include <exception>
#include <thread>

namespace zav::audioimport {

namespace {

// The blocks between the two threads, at the most, and the samples a block gathers before it is
// handed on.
constexpr std::size_t QUEUED_BLOCKS = 4;
constexpr std::size_t BATCH_SAMPLES = 16384;

// The decoding side stops: the other side has failed.
struct Stopped {};

// Gathers the decoded samples into batches and hands them to the queue.
class Batcher {
public:
    explicit Batcher(BlockQueue& blocks) : blocks_(blocks) {}
    void add(const std::vector<float>& samples) {
        batch_.insert(batch_.end(), samples.begin(), samples.end());
        if (batch_.size() >= BATCH_SAMPLES) {
            handon();
        }
    }
    void handon() {
        if (!blocks_.push(std::move(batch_))) {
            throw Stopped();
        }
        batch_ = blocks_.spare();
    }

private:
    BlockQueue& blocks_;
    std::vector<float> batch_;
};

} // namespace

void runpipeline(MonoDecoder& decoder, const PipelineEnds& ends) {
    BlockQueue blocks(QUEUED_BLOCKS);
    std::exception_ptr backfailure;
    std::thread back([&] {
        try {
            while (std::optional<std::vector<float>> block = blocks.pop()) {
                ends.back(*block);
                blocks.giveback(std::move(*block));
            }
            ends.end();
        } catch (...) {
            backfailure = std::current_exception();
            blocks.stop();
        }
    });
    try {
        Batcher batcher(blocks);
        std::vector<float> mono;
        std::size_t decoded = 0;
        while (decoder.next(mono, decoded)) {
            batcher.add(mono);
            ends.decoded(decoded);
        }
        batcher.handon();
        blocks.close();
    } catch (const Stopped&) {
        // The other thread failed: its reason is raised below.
    } catch (...) {
        blocks.stop();
        back.join();
        throw;
    }
    back.join();
    if (backfailure) {
        std::rethrow_exception(backfailure);
    }
}

} // namespace zav::audioimport
