#include "zav/audio/monodecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace zav::audioimport {

namespace {

// The blocks of samples are not filled before they are read into: a recording of many channels
// (up to 1,024) would fill megabytes it never uses.
constexpr std::size_t BLOCK_FRAMES = 8192;
constexpr int PERCENT = 100;

// How far a sample may lie beyond full scale when it enters the chain: 24 dB, far above what any
// recording means to hold, and low enough that every stage's state stays finite whatever gain
// follows. A sample beyond it is a click the quantiser clips and counts, not an overflow that
// silences what follows.
constexpr float CHAIN_BOUND = 16.0f;

// A sample, or silence (+0) where it is not a finite number: by its exponent bits and a mask,
// without a branch, so that the compiler can treat a whole block of samples at once; then held
// within the chain's bound.
inline float finite(float sample) {
    constexpr std::uint32_t EXPONENT = 0x7F800000;
    const auto bits = std::bit_cast<std::uint32_t>(sample);
    const std::uint32_t keep = (bits & EXPONENT) != EXPONENT ? ~0u : 0u;
    return std::clamp(std::bit_cast<float>(bits & keep), -CHAIN_BOUND, CHAIN_BOUND);
}

// Mono samples from interleaved frames: the mean of the channels, where a sample that is not a
// finite number counts as silence, before it can reach the resampler's filter. Mono and stereo,
// nearly every recording, have loops of their own that the compiler can vectorise; the sums and
// the division are the same as in the general loop.
void mixdown(const float* frames, std::size_t count, std::size_t channels, float* mono) {
    constexpr std::size_t STEREO = 2;
    if (channels == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            mono[i] = finite(frames[i]);
        }
        return;
    }
    if (channels == STEREO) {
        for (std::size_t i = 0; i < count; ++i) {
            mono[i] = (finite(frames[STEREO * i]) + finite(frames[STEREO * i + 1])) / 2.0f;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            sum += finite(frames[i * channels + c]);
        }
        mono[i] = sum / static_cast<float>(channels);
    }
}

// The part of a block of count frames, from position on in the recording, that lies in range:
// where it starts in the block and how many frames it has.
std::pair<std::size_t, std::size_t> inrange(const FrameRange& range, long long position,
                                            std::size_t count) {
    const long long from = std::max(range.first, position);
    const long long to = std::min(range.end.value_or(position + static_cast<long long>(count)),
                                  position + static_cast<long long>(count));
    if (to <= from) {
        return {0, 0};
    }
    return {static_cast<std::size_t>(from - position), static_cast<std::size_t>(to - from)};
}

} // namespace

void Progress::update(long long done) {
    if (!report_) {
        return;
    }
    const int percent = static_cast<int>(std::min<long long>(done * PERCENT / total_, PERCENT));
    if (percent > shown_) {
        shown_ = percent;
        report_(percent);
    }
}

MonoDecoder::MonoDecoder(const Recording& recording, const Source& source, FrameRange range,
                         const std::atomic<bool>* cancelled)
    : reader_(opensoundreader(recording, source.mpeg)),
      channels_(static_cast<std::size_t>(reader_->channels())), range_(std::move(range)),
      cancelled_(cancelled),
      frames_(std::make_unique_for_overwrite<float[]>(BLOCK_FRAMES * channels_)) {}

MonoDecoder::~MonoDecoder() = default;

int MonoDecoder::rate() const {
    return reader_->rate();
}

long long MonoDecoder::announcedframes() const {
    return reader_->announcedframes();
}

bool MonoDecoder::next(std::vector<float>& mono, std::size_t& decoded) {
    if (cancelled_ != nullptr && cancelled_->load()) {
        throw Cancelled();
    }
    decoded = reader_->read(frames_.get(), BLOCK_FRAMES);
    if (decoded == 0) {
        reader_->finish();
        return false;
    }
    // Frames outside the range are decoded (a damaged recording is still refused) and left out.
    const auto [first, kept] = inrange(range_, position_, decoded);
    mono.resize(kept);
    mixdown(frames_.get() + first * channels_, kept, channels_, mono.data());
    at_ = position_ + static_cast<long long>(first);
    position_ += static_cast<long long>(decoded);
    return true;
}

} // namespace zav::audioimport
