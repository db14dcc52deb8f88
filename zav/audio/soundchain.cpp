/*
 * Builds the chain of stages that the settings call for and drives mono samples through it. The
 * builders leave out stages that would change nothing, then() joins two chains, and add() keeps
 * the smallest of the stages' input limits, by which process() cuts large blocks. Blocks must come
 * in recording order, with flush() once after the last, since stages may hold samples back.
 */
#include "zav/audio/soundchain.h"

#include "zav/audio/fadeends.h"
#include "zav/audio/resampler.h"

#include <algorithm>

namespace zav::audioimport {

namespace {

// A fixed gain.
class Gain : public Stage {
public:
    explicit Gain(double gain) : gain_(gain) {}
    // Nothing is clipped here: a gain of 2 turns 0.8 into 1.6, which goes on to the next stage as
    // it is.
    void process(std::vector<float>& samples) override {
        for (float& sample : samples) {
            sample = static_cast<float>(sample * gain_);
        }
    }

private:
    double gain_;
};

} // namespace

SoundChain SoundChain::resampling(int from, int to, const std::filesystem::path& file) {
    SoundChain chain;
    if (from != to) {
        chain.add(std::make_unique<Resampler>(from, to, file));
    }
    return chain;
}

SoundChain SoundChain::shaping(const Settings& settings, const ChainGains& gains, Until until) {
    SoundChain chain;
    const Sound& sound = settings.sound;
    if (sound.highpass > 0) {
        chain.add(std::make_unique<HighPass>(sound.highpass, settings.rate));
    }
    // A measuring pass stops ahead of the gain, so its result does not depend on gains.before.
    if (until == Until::Level) {
        return chain;
    }
    // A gain of exactly 1 (a peak at full scale already, or silence) leaves the level alone.
    if (settings.level.changes() && gains.before != 1.0) {
        chain.add(std::make_unique<Gain>(gains.before));
    }
    if (sound.compress) {
        chain.add(std::make_unique<Compressor>(settings.rate));
    }
    if (until == Until::Compressor) {
        return chain;
    }
    if (gains.after != 1.0) {
        chain.add(std::make_unique<Gain>(gains.after));
    }
    // The limiter follows the compressor, and keeps the peaks of a loudness target below full
    // scale.
    if (sound.compress || settings.level.loudness) {
        auto limiter = std::make_unique<Limiter>(settings.rate);
        // Taken before the move empties the pointer; it stays good because the stage keeps its
        // place on the heap when the chain itself is moved.
        chain.limiter_ = limiter.get();
        chain.add(std::move(limiter));
    }
    if (sound.fade > 0) {
        chain.add(std::make_unique<FadeEnds>(settings.rate, sound.fade));
    }
    return chain;
}

SoundChain& SoundChain::then(SoundChain rest) {
    for (auto& stage : rest.stages_) {
        add(std::move(stage));
    }
    // The limiter now belongs to this chain's stages; a rest without one must not wipe out the
    // limiter already known.
    if (rest.limiter_ != nullptr) {
        limiter_ = rest.limiter_;
    }
    return *this;
}

void SoundChain::add(std::unique_ptr<Stage> stage) {
    piece_ = std::min(piece_, stage->largestinput());
    stages_.push_back(std::move(stage));
}

void SoundChain::runfrom(std::size_t first, std::vector<float>& samples) {
    for (std::size_t i = first; i < stages_.size(); ++i) {
        stages_[i]->process(samples);
    }
}

void SoundChain::process(std::vector<float>& samples, const Take& take) {
    if (samples.size() <= piece_) {
        runfrom(0, samples);
        take(samples);
        return;
    }
    // With a limit of 1000, 2500 samples go as 1000, 1000 and 500. Each piece is worked on in
    // block_, so samples keeps its old contents here, unlike in the short case above.
    for (std::size_t start = 0; start < samples.size(); start += piece_) {
        const auto from = samples.begin() + static_cast<std::ptrdiff_t>(start);
        block_.assign(from,
                      from + static_cast<std::ptrdiff_t>(std::min(piece_, samples.size() - start)));
        runfrom(0, block_);
        take(block_);
    }
}

void SoundChain::flush(const Take& take) {
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        bool more = true;
        // A stage is drained fully before the next one is flushed, because its last samples may
        // fill the later stages again. An empty block alone does not end the loop: only the
        // stage's answer does.
        while (more) {
            block_.clear();
            more = stages_[i]->flush(block_);
            if (!block_.empty()) {
                runfrom(i + 1, block_);
                take(block_);
            }
        }
    }
}

} // namespace zav::audioimport
