/*
 * Turns the transfer file in a base folder into a split disk, with images if asked for.
 * splittransfer tells a missing file, answered with false, from an unreadable or short one, which
 * raises IoError. It then hands the splitter two callbacks over one open file: one reads bytes
 * into memory, the other only says where they lie, and both advance the same offset.
 */
#include "zav/transfersplit.h"

#include "zav/binaryfile.h"
#include "zav/resultlayout.h"
#include "zav/splitfolders.h"

#include <string>
#include <system_error>

namespace zav {

namespace {

// Refuses anything but a readable file of at least a whole transfer file's size.
void checktransfer(const std::filesystem::path& transfer) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(transfer, error);
    if (error) {
        throw IoError("read", transfer, error.message());
    }
    checktransfersize(transfer, size);
}

// Any status but not_found counts as present, a failed query included, so that checktransfer
// reports the trouble.
bool transfermissing(const std::filesystem::path& transfer) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(transfer, error);
    return status.type() == std::filesystem::file_type::not_found;
}

} // namespace

void checktransfersize(const std::filesystem::path& transfer, std::uintmax_t size) {
    // Only the least size is checked: a longer file passes.
    if (size < static_cast<std::uintmax_t>(TRANSFER_BYTES)) {
        throw IoError("split", transfer,
                      "too short (" + std::to_string(size) + " bytes; a transfer file holds " +
                          std::to_string(TRANSFER_BYTES) + ")");
    }
}

bool splittransfer(const std::filesystem::path& basedir, Splitter& splitter, ImageKinds kinds) {
    const std::filesystem::path transfer = basedir / TRANSFER_NAME;
    if (transfermissing(transfer)) {
        return false;
    }
    checktransfer(transfer);
    BinaryFile file(transfer, BinaryFile::Mode::Read);
    // The bytes go on from next: read here, or copied by the output from where they lie.
    std::uint64_t next = 0;
    // Where the last read left the file. Once locate has passed over bytes it differs from next,
    // and the next read has to seek.
    std::uint64_t position = 0;
    const auto readexactly = [&](std::uint8_t* buffer, std::size_t count) {
        if (position != next) {
            file.seek(static_cast<std::int64_t>(next));
        }
        if (file.read(buffer, count) != count) {
            throw IoError("read", file.path(), "the file ended early");
        }
        position = next += count;
    };
    const auto locate = [&](std::size_t count) -> std::optional<FileRange> {
        // Taken before next moves: with next at 1000 and a count of 500 the range starts at 1000,
        // and the following one at 1500.
        const FileRange range{&file, next};
        next += count;
        return range;
    };
    ZavHeader header{};
    readexactly(reinterpret_cast<std::uint8_t*>(&header), sizeof header);
    const std::filesystem::path resultdir = basedir / RESULT_FOLDER;
    DiskImages images(kinds);
    SplitFolders output(resultdir, kinds.any() ? &images : nullptr);
    splitter.writedisk(header, readexactly, output, locate);
    // Closed only after writedisk has returned, as the ranges from locate point to this file.
    file.close();
    images.save(resultdir, disknumber(header));
    return true;
}

} // namespace zav
