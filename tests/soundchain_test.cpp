// The sound chain's stages give the same samples however a recording is cut into blocks: the
// import's passes and threads cut it differently, and what a first pass measures must be what
// the import writes.
#include "zav/audio/fadeends.h"
#include "zav/audio/soundchain.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The fades: a steady signal comes out as long as it went in, from silence to silence, rising
// and falling alike and whole between the fades, however it is cut into blocks.
TEST(FadeEnds, SilenceAtBothEndsAndTheSignalWholeBetween) {
    constexpr std::size_t LENGTH = 1000;
    constexpr std::size_t FADE = 55; // 5 ms at 11,025 Hz
    for (const std::vector<std::size_t>& pieces :
         {std::vector<std::size_t>{LENGTH}, {1}, {7, 13}, {0, 54, 56, 500}}) {
        zav::audioimport::FadeEnds fade(11025, 5);
        std::vector<float> out;
        std::size_t at = 0;
        for (std::size_t k = 0; at < LENGTH; ++k) {
            std::vector<float> block(std::min(pieces[k % pieces.size()], LENGTH - at), 1.0F);
            at += block.size();
            fade.process(block);
            out.insert(out.end(), block.begin(), block.end());
        }
        std::vector<float> rest;
        fade.flush(rest);
        out.insert(out.end(), rest.begin(), rest.end());
        ASSERT_EQ(out.size(), LENGTH) << "first piece " << pieces.front();
        EXPECT_EQ(out.front(), 0.0F);
        EXPECT_EQ(out.back(), 0.0F);
        for (std::size_t i = 0; i < FADE; ++i) {
            EXPECT_EQ(out[i], out[LENGTH - 1 - i]) << i;
            EXPECT_LT(out[i], out[i + 1]) << i;
        }
        EXPECT_TRUE(std::all_of(out.begin() + FADE, out.end() - FADE,
                                [](float sample) { return sample == 1.0F; }));
    }
}

} // namespace
