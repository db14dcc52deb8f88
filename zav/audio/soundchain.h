// The sound chain: the stages a recording's mono samples go through on their way to 8 bits, in
// one order: resample, high-pass, the level's gain, compressor, the gain after it (a loudness
// target with the compressor), limiter. Every pass over a recording runs this chain, as far as
// it needs: what a first pass measures is what the import will write.
#pragma once

#include "zav/audio/audioimport.h"
#include "zav/audio/dynamics.h"
#include "zav/audio/stage.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace zav::audioimport {

class SoundChain {
public:
    // How far a chain goes: to where the level is set (what normalising and a loudness target
    // measure), through the compressor (what a loudness target with the compressor measures), or
    // to the end (what is written).
    enum class Until { Level, Compressor, End };

    SoundChain() = default;
    // The rate change alone, from the recording's rate to the target's: no stage where they are
    // the same. Raises UnreadableError naming file when libsoxr refuses the rates.
    static SoundChain resampling(int from, int to, const std::filesystem::path& file);
    // The stages at the target rate that settings ask for, as far as until.
    static SoundChain shaping(const Settings& settings, const ChainGains& gains, Until until);
    // This chain, then rest.
    SoundChain& then(SoundChain rest);

    // Told each piece the chain gives out; it may change the piece.
    using Take = std::function<void(std::vector<float>& samples)>;

    bool empty() const { return stages_.empty(); }
    // Puts samples through the chain (changing them), in pieces small enough that no stage's
    // output grows far past a block.
    void process(std::vector<float>& samples, const Take& take);
    // What the stages still hold, once the recording has ended, each through the stages after it.
    void flush(const Take& take);
    // The chain's limiter, for what it did; none where the chain has none.
    const Limiter* limiter() const { return limiter_; }

private:
    void add(std::unique_ptr<Stage> stage);
    // Puts samples through the stages from first on.
    void runfrom(std::size_t first, std::vector<float>& samples);

    std::vector<std::unique_ptr<Stage>> stages_;
    std::size_t piece_ = std::numeric_limits<std::size_t>::max(); // the input taken at a time
    std::vector<float> block_;
    const Limiter* limiter_ = nullptr;
};

} // namespace zav::audioimport
