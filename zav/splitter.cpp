#include "zav/splitter.h"

#include "zav/binaryfile.h"
#include "zav/hobeta.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <system_error>

namespace zav {

namespace {

constexpr char HEADER_FILE_TYPE = '1';
constexpr char FIRST_SAMPLE_FILE_TYPE = '2';
constexpr std::uint16_t FIRST_HALF_HEADER_START = 257;
constexpr std::uint16_t SECOND_HALF_HEADER_START = 513;
constexpr std::uint16_t HEADER_FILE_LENGTH = 256;

void makefolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        throw IoError("create folder", folder, error.message());
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw IoError("create folder", folder, "a file of that name is in the way");
    }
}

// Refuses anything but a readable file of at least a whole transfer file's size.
void checktransfer(const std::filesystem::path& transfer) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(transfer, error);
    if (error) {
        throw IoError("read", transfer, error.message());
    }
    if (size < static_cast<std::uintmax_t>(TRANSFER_BYTES)) {
        throw IoError("split", transfer,
                      "too short (" + std::to_string(size) + " bytes; a transfer file holds " +
                          std::to_string(TRANSFER_BYTES) + ")");
    }
}

bool transfermissing(const std::filesystem::path& transfer) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(transfer, error);
    return status.type() == std::filesystem::file_type::not_found;
}

} // namespace

std::filesystem::path halffolder(const std::filesystem::path& resultdir, int disk, int half) {
    return resultdir / ("disk" + std::to_string(disk) + "_" + std::to_string(half));
}

void Splitter::savefile(const std::filesystem::path& folder, int half, const hobeta::Header& header,
                        const FileSink& sink) {
    hobeta::writehobeta(folder, header, secbuf.data());
    if (sink) {
        sink(half, header, secbuf.data());
    }
}

void Splitter::writehalf(const std::filesystem::path& folder, int half, const BlockReader& read,
                         const FileSink& sink) {
    char type = FIRST_SAMPLE_FILE_TYPE;
    for (const int sectors : SAMPLE_FILE_SECTORS) {
        read(secbuf.data(), static_cast<std::size_t>(sectors) * BYTES_PER_SECTOR);
        savefile(folder, half,
                 hobeta::makeheader(HOBETA_NAME, type++, 0, 0, static_cast<std::uint8_t>(sectors)),
                 sink);
    }
}

void Splitter::writedisk(const std::filesystem::path& resultdir, const ZavHeader& header,
                         const BlockReader& read, const FileSink& sink) {
    const int disk = disknumber(header);
    const std::filesystem::path first = halffolder(resultdir, disk, 1);
    const std::filesystem::path second = halffolder(resultdir, disk, HALVES);
    makefolder(resultdir);
    makefolder(first);
    makefolder(second);

    // Both $1 files hold the disk header followed by zero bytes, one sector long.
    std::fill(secbuf.begin(), secbuf.begin() + BYTES_PER_SECTOR, 0);
    std::memcpy(secbuf.data(), &header, sizeof header);
    savefile(first, 1,
             hobeta::makeheader(HOBETA_NAME, HEADER_FILE_TYPE, FIRST_HALF_HEADER_START,
                                HEADER_FILE_LENGTH, 1),
             sink);
    savefile(second, HALVES,
             hobeta::makeheader(HOBETA_NAME, HEADER_FILE_TYPE, SECOND_HALF_HEADER_START,
                                HEADER_FILE_LENGTH, 1),
             sink);
    writehalf(first, 1, read, sink);
    writehalf(second, HALVES, read, sink);
}

int Splitter::run(const std::filesystem::path& basedir, std::ostream& report, ImageKinds kinds) {
    const std::filesystem::path transfer = basedir / TRANSFER_NAME;
    if (transfermissing(transfer)) {
        return 0;
    }
    try {
        checktransfer(transfer);
        BinaryFile file(transfer, BinaryFile::Mode::Read);
        auto readexactly = [&file](std::uint8_t* buffer, std::size_t count) {
            if (file.read(buffer, count) != count) {
                throw IoError("read", file.path(), "the file ended early");
            }
        };
        ZavHeader header{};
        readexactly(reinterpret_cast<std::uint8_t*>(&header), sizeof header);
        const std::filesystem::path resultdir = basedir / RESULT_FOLDER;
        DiskImages images(kinds);
        images.start(disknumber(header));
        writedisk(resultdir, header, readexactly, images.sink());
        file.close();
        images.save(resultdir, disknumber(header));
    } catch (const IoError& error) {
        report << "zavsplit: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

} // namespace zav
