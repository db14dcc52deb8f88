/*
 * Builds the wave front to back behind a placeholder header, because the sample count is known
 * only at the end. append and appendcopy add samples and count them in written_; finish, called
 * last, goes back to put the real sizes in place. Small blocks gather in pending_, which is
 * flushed before anything else is written, so the file keeps the order of the calls.
 */
#include "zav/format/wavewriter.h"

#include "zav/format/geometry.h"
#include "zav/format/riff.h"
#include "zav/format/toolarge.h"

#include <stdexcept>

namespace zav {

// out_ refers to the file owned_ holds, so owned_ must stay declared before out_ in the class.
EightBitWaveWriter::EightBitWaveWriter(const std::filesystem::path& wave, std::uint32_t rate)
    : owned_(std::make_unique<BinaryFile>(wave, BinaryFile::Mode::Create)), out_(*owned_),
      rate_(rate) {
    const riff::WaveHeader unfinished = riff::eightbitmono(rate_, 0);
    out_.write(&unfinished, sizeof unfinished);
}

EightBitWaveWriter::EightBitWaveWriter(BinaryFile& out, std::uint32_t rate)
    : out_(out), rate_(rate) {
    // finish() writes the header again at offset 0, so out must stand at its start here.
    const riff::WaveHeader unfinished = riff::eightbitmono(rate_, 0);
    out_.write(&unfinished, sizeof unfinished);
}

namespace {
// Samples are written in pieces of this size at least: the resampler hands them on a few
// thousand at a time.
constexpr std::size_t WRITE_BYTES = 64 * 1024;

void checkroom(std::uint64_t written, std::uint64_t count) {
    if (written + count > riff::LARGEST_DATA) {
        throw TooLargeError(Say::TooLargeForWave);
    }
}
} // namespace

void EightBitWaveWriter::flush() {
    out_.write(pending_.data(), pending_.size());
    pending_.clear();
}

void EightBitWaveWriter::append(const std::uint8_t* samples, std::size_t count) {
    // Comes before any change, so a refused block leaves the writer as it was.
    checkroom(written_, count);
    written_ += count;
    // With 60,000 bytes pending, 10,000 more flush the 60,000 first and then wait alone.
    if (pending_.size() + count > WRITE_BYTES) {
        flush();
    }
    // pending_ is empty here: a single byte in it would have taken the sum over WRITE_BYTES.
    if (count >= WRITE_BYTES) {
        out_.write(samples, count);
        return;
    }
    pending_.insert(pending_.end(), samples, samples + count);
}

std::uint64_t EightBitWaveWriter::appendcopy(BinaryFile& source, std::uint64_t offset,
                                             std::uint64_t count) {
    checkroom(written_, count);
    flush();
    const std::uint64_t copied = out_.copyfrom(source, offset, count);
    // Counts what was copied, not what was asked for, so the header fits a source that ended
    // early.
    written_ += copied;
    return copied;
}

void EightBitWaveWriter::finish(const std::vector<std::uint8_t>& trailingchunks) {
    flush();
    // RIFF chunks are padded to an even length, and the data size leaves the pad byte out.
    const std::uint64_t pad = written_ & 1u;
    if (pad != 0) {
        const std::uint8_t zero = 0;
        out_.write(&zero, 1);
    }
    out_.write(trailingchunks.data(), trailingchunks.size());
    // The wave scan reads a whole header window: a very short recording gets zero bytes behind
    // its RIFF chunk, which readers ignore.
    const std::uint64_t filebytes =
        sizeof(riff::WaveHeader) + written_ + pad + trailingchunks.size();
    if (filebytes < SCAN_WINDOW_BYTES) {
        const ScanWindow zeros{};
        out_.write(zeros.data(), SCAN_WINDOW_BYTES - filebytes);
    }
    out_.seek(0);
    riff::WaveHeader finished = riff::eightbitmono(rate_, static_cast<std::uint32_t>(written_));
    finished.riffsize.set(finished.riffsize.value() +
                          static_cast<std::uint32_t>(trailingchunks.size()));
    out_.write(&finished, sizeof finished);
    if (owned_) {
        out_.close();
    }
}

} // namespace zav
