// Writing an 8-bit unsigned mono RIFF WAVE a block at a time, its header completed at the end.
#pragma once

#include "zav/binaryfile.h"

#include <cstdint>
#include <filesystem>

namespace zav {

class EightBitWaveWriter {
public:
    // Creates the file. Raises IoError.
    EightBitWaveWriter(const std::filesystem::path& wave, std::uint32_t rate);

    // Raises IoError, or TooLargeError when the samples would reach 2 GiB.
    void append(const std::uint8_t* samples, std::size_t count);

    // Completes the header, pads the file to a whole scan window and closes it. Raises IoError.
    void finish();

private:
    BinaryFile out_;
    std::uint32_t rate_;
    std::uint64_t written_ = 0;
};

} // namespace zav
