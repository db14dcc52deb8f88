/*
 * Turns blocks of float samples into 8-bit ones and passes them to the wave writer. Each block is
 * quantised in pieces of at most 8192, goes through the silence keeper if there is one, then
 * through append(). Both the keeper and append() may hold bytes back between calls, so finish()
 * must come last, once.
 */
#include "zav/audio/eightbitout.h"

#include <algorithm>

namespace zav::audioimport {

namespace {

// The 8-bit samples made at a time.
constexpr std::size_t WRITE_BLOCK = 8192;

} // namespace

EightBitOut::EightBitOut(BinaryFile& wave, Making making)
    : quantise_(making.dither, std::move(making.shape)), counting_(making.counting),
      midpointends_(making.midpointends), out_(wave, static_cast<std::uint32_t>(making.rate)),
      bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(WRITE_BLOCK)) {
    // Where noise is added, digital silence is kept free of it.
    if (making.dither || quantise_.shaping()) {
        // Asks quantise_, since making.shape has already been moved from.
        keeper_.emplace(making.rate);
    }
}

void EightBitOut::write(const std::vector<float>& samples) {
    for (std::size_t start = 0; start < samples.size(); start += WRITE_BLOCK) {
        writeblock(samples.data() + start, std::min(WRITE_BLOCK, samples.size() - start));
    }
}

void EightBitOut::writeblock(const float* samples, std::size_t count) {
    std::uint8_t* bytes = bytes_.get();
    if (quantise_.shaping()) {
        quantise_.shapedrun(samples, count, 1.0, counting_ ? &clipped_ : nullptr, bytes);
    } else if (counting_) {
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = quantise_(samples[i], 1.0, clipped_);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            bytes[i] = quantise_(samples[i]);
        }
    }
    samples_ += static_cast<long long>(count);
    if (!keeper_) {
        append(bytes, count);
        return;
    }
    kept_.clear();
    keeper_->process(samples, bytes, count, kept_);
    append(kept_.data(), kept_.size());
}

void EightBitOut::append(std::uint8_t* bytes, std::size_t count) {
    // An empty run has no last byte to hold back: count - 1 would wrap around.
    if (!midpointends_ || count == 0) {
        out_.append(bytes, count);
        return;
    }
    constexpr std::uint8_t MIDPOINT = 128;
    if (!started_) {
        bytes[0] = MIDPOINT;
        started_ = true;
    }
    // The byte held from the run before goes out first, keeping the order: two runs of 8192 write
    // 8191, then 1 + 8191, and finish() the last one.
    if (last_) {
        out_.append(&*last_, 1);
    }
    out_.append(bytes, count - 1);
    last_ = bytes[count - 1];
}

void EightBitOut::finish() {
    if (keeper_) {
        kept_.clear();
        keeper_->flush(kept_);
        append(kept_.data(), kept_.size());
    }
    // The held byte's own value is dropped for the midpoint, so the length stays the same.
    if (last_) {
        const std::uint8_t midpoint = 128;
        out_.append(&midpoint, 1);
    }
    out_.finish();
}

} // namespace zav::audioimport
