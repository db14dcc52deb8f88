// The import's two threads: the calling one decodes, mixes and runs the front of the sound chain;
// a second one takes the blocks in their order through the rest of it to the file. The same
// blocks in the same order: the same bytes as one thread would write. A bounded queue of blocks
// lies between them, so memory stays flat for any length.
#pragma once

#include "zav/audio/monodecoder.h"
#include "zav/audio/soundchain.h"

#include <functional>
#include <vector>

namespace zav::audioimport {

struct PipelineEnds {
    // On the second thread: each block the front gave out, in order (it may change the block).
    std::function<void(std::vector<float>& block)> back;
    // On the second thread, after the last block.
    std::function<void()> end;
    // On the calling thread: the frames each block decoded.
    std::function<void(std::size_t frames)> decoded;
};

// Decodes the whole recording through front and ends. Raises what either side raised, the
// decoding side's first.
void runpipeline(MonoDecoder& decoder, SoundChain& front, const PipelineEnds& ends);

} // namespace zav::audioimport
