// The sound chain's stages give the same samples however a recording is cut into blocks: the
// import's passes and threads cut it differently, and what a first pass measures must be what
// the import writes.
#include "zav/audio/soundchain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using zav::audioimport::SoundChain;

// A loud, then quiet, then loud signal with peaks past the limiter's ceiling.
std::vector<float> signal() {
    std::vector<float> samples(40000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double level = i > 12000 && i < 25000 ? 0.02 : 1.2;
        samples[i] = static_cast<float>(level * std::sin(0.031 * static_cast<double>(i)) +
                                        0.1 * std::sin(0.0007 * static_cast<double>(i * i % 977)));
    }
    return samples;
}

// What a chain gives out for samples handed over in pieces of the sizes given in turn.
std::vector<float> through(SoundChain chain, const std::vector<float>& samples,
                           const std::vector<std::size_t>& pieces) {
    std::vector<float> out;
    const SoundChain::Take take = [&out](std::vector<float>& given) {
        out.insert(out.end(), given.begin(), given.end());
    };
    std::size_t at = 0;
    for (std::size_t k = 0; at < samples.size(); ++k) {
        const std::size_t size = std::min(pieces[k % pieces.size()], samples.size() - at);
        std::vector<float> block(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                 samples.begin() + static_cast<std::ptrdiff_t>(at + size));
        chain.process(block, take);
        at += size;
    }
    chain.flush(take);
    return out;
}

TEST(SoundChain, WhereTheBlocksBeginChangesNothing) {
    zav::audioimport::Settings settings;
    settings.rate = 11025;
    settings.sound.highpass = 30;
    settings.sound.compress = true;
    settings.level.loudness = -16;
    const zav::audioimport::ChainGains gains{1.5, 0.8};
    const std::function<SoundChain()> chains[] = {
        [&] { return SoundChain::shaping(settings, gains, SoundChain::Until::End); },
        [&] { return SoundChain::shaping(settings, gains, SoundChain::Until::Compressor); },
        [&] {
            SoundChain chain = SoundChain::resampling(44100, 11025, "x.wav");
            chain.then(SoundChain::shaping(settings, gains, SoundChain::Until::End));
            return chain;
        },
        [&] { return SoundChain::resampling(8000, 65535, "x.wav"); },
    };
    const std::vector<float> samples = signal();
    for (std::size_t c = 0; c < std::size(chains); ++c) {
        const std::vector<float> whole = through(chains[c](), samples, {samples.size()});
        EXPECT_FALSE(whole.empty());
        for (const std::vector<std::size_t>& pieces :
             {std::vector<std::size_t>{1}, {7, 13}, {8192, 1, 301}, {16384}}) {
            EXPECT_EQ(through(chains[c](), samples, pieces), whole)
                << "chain " << c << ", first piece " << pieces.front();
        }
    }
}

} // namespace
