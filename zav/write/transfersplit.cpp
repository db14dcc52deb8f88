/*
 * Turns the transfer file of a folder into its disk under the result folder. Absence is tested
 * first and is no error; size comes next, so a short file is refused before the disk writer
 * starts. The header is read into memory, while the samples are handed over as the open file and
 * the offset behind the header.
 */
#include "zav/write/transfersplit.h"

#include "zav/format/resultlayout.h"
#include "zav/system/binaryfile.h"
#include "zav/write/diskwriter.h"

#include <string>
#include <system_error>

namespace zav {

namespace {

// Refuses anything but a readable file of at least a whole transfer file's size.
void checktransfer(const std::filesystem::path& transfer) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(transfer, error);
    if (error) {
        throw IoError(Say::CannotRead, transfer, error.message());
    }
    check_transfer_size(transfer, size);
}

// True only for a file that is not there. Another trouble, such as a denied folder, gives false,
// so checktransfer goes on to raise it as an error.
bool transfermissing(const std::filesystem::path& transfer) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(transfer, error);
    return status.type() == std::filesystem::file_type::not_found;
}

} // namespace

void check_transfer_size(const std::filesystem::path& transfer, std::uintmax_t size) {
    // A file of exactly TRANSFER_BYTES passes, and so does a longer one.
    if (size < static_cast<std::uintmax_t>(TRANSFER_BYTES)) {
        throw IoError(
            Message{Say::TransferTooShort,
                    {File{transfer}, Number{static_cast<long long>(size)}, Number{TRANSFER_BYTES}}},
            transfer);
    }
}

bool splittransfer(const std::filesystem::path& basedir, ImageKinds kinds) {
    const std::filesystem::path transfer = basedir / TRANSFER_NAME;
    if (transfermissing(transfer)) {
        return false;
    }
    checktransfer(transfer);
    BinaryFile file(transfer, BinaryFile::Mode::Read);
    ZavHeader header{};
    if (file.read(&header, sizeof header) != sizeof header) {
        throw IoError(Say::CannotRead, file.path(), Say::FileEndedEarly);
    }
    DiskWriter(basedir / RESULT_FOLDER, kinds)
        .write(header, DiskSamples::infile(file, HEADER_BYTES));
    // The writer takes its samples from this file, so it stays open until write has returned.
    file.close();
    return true;
}

} // namespace zav
