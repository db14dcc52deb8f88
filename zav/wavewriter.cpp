/*
 * Reserves room for the header with one that counts no samples, then counts in written_ what
 * append adds. finish writes the real count over it and closes the file, so it has to be the last
 * call.
 */
#include "zav/wavewriter.h"

#include "zav/geometry.h"
#include "zav/riff.h"
#include "zav/toolarge.h"

#include <stdexcept>

namespace zav {

EightBitWaveWriter::EightBitWaveWriter(const std::filesystem::path& wave, std::uint32_t rate)
    : out_(wave, BinaryFile::Mode::Create), rate_(rate) {
    const riff::WaveHeader unfinished = riff::eightbitmono(rate_, 0);
    out_.write(&unfinished, sizeof unfinished);
}

void EightBitWaveWriter::append(const std::uint8_t* samples, std::size_t count) {
    // Checked before anything is written: a refused block leaves the file and written_ as they
    // were.
    if (written_ + count > riff::LARGEST_DATA) {
        throw TooLargeError("the converted recording would reach 2 GiB, more than a wave holds");
    }
    out_.write(samples, count);
    written_ += count;
}

void EightBitWaveWriter::finish() {
    // RIFF chunks take up an even number of bytes: 5 samples get one pad byte, while the header
    // still counts 5.
    const std::uint64_t pad = written_ & 1u;
    if (pad != 0) {
        const std::uint8_t zero = 0;
        out_.write(&zero, 1);
    }
    // The wave scan reads a whole header window: a very short recording gets zero bytes behind
    // its RIFF chunk, which readers ignore.
    const std::uint64_t filebytes = sizeof(riff::WaveHeader) + written_ + pad;
    if (filebytes < SCAN_WINDOW_BYTES) {
        const ScanWindow zeros{};
        out_.write(zeros.data(), SCAN_WINDOW_BYTES - filebytes);
    }
    out_.seek(0);
    const riff::WaveHeader finished =
        riff::eightbitmono(rate_, static_cast<std::uint32_t>(written_));
    out_.write(&finished, sizeof finished);
    out_.close();
}

} // namespace zav
