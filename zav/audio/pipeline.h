// The import's two threads: the calling one decodes and mixes (a decoder such as MP3's keeps a
// core busy by itself); a second one takes the blocks in their order through the sound chain to
// the file. The same
// blocks in the same order: the same bytes as one thread would write. A bounded queue of blocks
// lies between them, so memory stays flat for any length.
#pragma once

#include "zav/audio/monodecoder.h"

#include <functional>
#include <vector>

namespace zav::audioimport {

struct PipelineEnds {
    // On the second thread: each block of mono samples, in order (it may change the block).
    std::function<void(std::vector<float>& block)> back;
    // On the second thread, after the last block.
    std::function<void()> end;
    // On the calling thread: the frames each block decoded.
    std::function<void(std::size_t frames)> decoded;
};

// Decodes the whole recording into ends. Raises what either side raised, the decoding side's
// first.
void runpipeline(MonoDecoder& decoder, const PipelineEnds& ends);

} // namespace zav::audioimport
