// Writing an 8-bit unsigned mono RIFF WAVE a block at a time, its header completed at the end.
#pragma once

#include "zav/system/wholefile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace zav {

class EightBitWaveWriter {
public:
    // Creates the file. Raises IoError.
    EightBitWaveWriter(const std::filesystem::path& wave, std::uint32_t rate);
    // Writes into a file opened elsewhere (a WholeFile's), which finish() leaves open.
    EightBitWaveWriter(BinaryFile& out, std::uint32_t rate);
    // Raises IoError, or TooLargeError when the samples would reach 2 GiB.
    void append(const std::uint8_t* samples, std::size_t count);
    // Appends count samples of source from offset, copied inside the kernel where the system can;
    // returns the samples appended, fewer only where source ends. Raises as append.
    std::uint64_t appendcopy(BinaryFile& source, std::uint64_t offset, std::uint64_t count);
    // Writes the chunks that follow the samples (whole RIFF chunks, such as a LIST chunk),
    // completes the header, pads the file to a whole scan window and closes a file it created.
    // Raises IoError.
    void finish(const std::vector<std::uint8_t>& trailingchunks = {});

private:
    void flush();
    std::unique_ptr<BinaryFile> owned_;
    BinaryFile& out_;
    std::uint32_t rate_;
    std::uint64_t written_ = 0;
    std::vector<std::uint8_t> pending_; // samples not yet written, gathered into larger writes
};

} // namespace zav
