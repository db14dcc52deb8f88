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

void Resampler::process(std::vector<float>& samples) {
    // The converter makes all the output of what it is given at once; the chain gives it no
    // more than largestinput() at a time, so that this output stays about a block.
    made_.clear();
    run(samples.data(), samples.size(), made_);
    samples.swap(made_);
}

bool Resampler::flush(std::vector<float>& samples) {
    std::size_t taken = 0;
    std::size_t given = 0;
    if (const soxr_error_t error =
            soxr_process(soxr_, nullptr, 0, &taken, output_.data(), output_.size(), &given)) {
        throw UnreadableError(Message{Say::CannotResample, {File{file_}, Text{error}}});
    }
    samples.insert(samples.end(), output_.begin(),
                   output_.begin() + static_cast<std::ptrdiff_t>(given));
    return given > 0;
}

void Resampler::run(const float* samples, std::size_t count, std::vector<float>& made) {
    std::size_t used = 0;
    while (true) {
        std::size_t taken = 0;
        std::size_t given = 0;
        if (const soxr_error_t error = soxr_process(soxr_, samples + used, count - used, &taken,
                                                    output_.data(), output_.size(), &given)) {
            throw UnreadableError(Message{Say::CannotResample, {File{file_}, Text{error}}});
        }
        used += taken;
        made.insert(made.end(), output_.begin(),
                    output_.begin() + static_cast<std::ptrdiff_t>(given));
        // A full output block may have more behind it; otherwise the converter needs input.
        if (given < output_.size() && used == count) {
            return;
        }
    }
}

} // namespace zav::audioimport
