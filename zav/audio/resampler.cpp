#include "zav/audio/resampler.h"

#include "zav/audio/soundreader.h"
#include "zav/system/binaryfile.h"

#include <soxr.h>

#include <algorithm>

namespace zav::audioimport {

namespace {
constexpr unsigned MONO = 1;
} // namespace

Resampler::Resampler(double from, double to, const std::filesystem::path& file)
    : soxr_(nullptr), output_(OUTPUT_BLOCK), file_(file),
      inputpiece_(std::max<std::size_t>(1, static_cast<std::size_t>(OUTPUT_BLOCK * from / to))) {
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_ = soxr_create(from, to, MONO, &error, &io, &quality, nullptr);
    if (error != nullptr) {
        soxr_delete(soxr_);
        throw UnreadableError(Message{Say::CannotResample, {File{file}, Text{error}}});
    }
}

Resampler::~Resampler() {
    soxr_delete(soxr_);
}

void Resampler::process(const float* samples, std::size_t count, const Sink& sink) {
    // The converter makes all the output of what it is given at once: a large rise in rate gets
    // the input a few samples at a time, so that this output stays about a block.
    for (std::size_t start = 0; start < count; start += inputpiece_) {
        run(samples + start, std::min(inputpiece_, count - start), sink);
    }
}

void Resampler::flush(const Sink& sink) {
    run(nullptr, 0, sink);
}

void Resampler::run(const float* samples, std::size_t count, const Sink& sink) {
    std::size_t used = 0;
    while (true) {
        std::size_t taken = 0;
        std::size_t made = 0;
        const float* input = samples == nullptr ? nullptr : samples + used;
        if (const soxr_error_t error = soxr_process(soxr_, input, count - used, &taken,
                                                    output_.data(), output_.size(), &made)) {
            throw UnreadableError(Message{Say::CannotResample, {File{file_}, Text{error}}});
        }
        used += taken;
        if (made > 0) {
            sink(output_.data(), made);
        }
        // A full output block may have more behind it; otherwise the converter needs input.
        if (made < output_.size() && (samples == nullptr ? made == 0 : used == count)) {
            return;
        }
    }
}

} // namespace zav::audioimport
