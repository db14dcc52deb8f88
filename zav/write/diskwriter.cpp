/*
 * Writes a disk in a fixed order: folders, the files of splitplan(), then images. A file of
 * samples is either copied straight from the sample file or brought into memory by body, saved and
 * passed to the images; the header sector always goes through body. One object can write disk
 * after disk, since the images are started afresh each time.
 */
#include "zav/write/diskwriter.h"

#include "zav/format/hobeta.h"
#include "zav/format/resultlayout.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace zav {

namespace {

void makefolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        throw IoError(Say::CannotCreateFolder, folder, error.message());
    }
    // create_directory may leave error clear when the name exists already, so a plain file in the
    // folder's place is caught here.
    if (!std::filesystem::is_directory(folder, error)) {
        throw IoError(Say::CannotCreateFolder, folder, Say::FileInTheWay);
    }
}

} // namespace

DiskWriter::DiskWriter(std::filesystem::path resultdir, ImageKinds kinds)
    : resultdir_(std::move(resultdir)), images_(kinds), copies_(!kinds.any()),
      secbuf_(std::make_unique<std::array<std::uint8_t, SECBUF_BYTES>>()) {}

DiskWriter::~DiskWriter() = default;

// The pointer leads into the caller's block or into secbuf_, and in the second case holds only
// until the next call.
const std::uint8_t* DiskWriter::body(const PlannedFile& file, const ZavHeader& header,
                                     const DiskSamples& samples) {
    if (file.header) {
        // What the header does not cover of its sector is then zero, not samples left from an
        // earlier read.
        std::fill(secbuf_->begin(), secbuf_->begin() + file.bytes(), 0);
        std::memcpy(secbuf_->data(), &header, sizeof header);
        return secbuf_->data();
    }
    if (samples.block() != nullptr) {
        return samples.block() + file.sampleoffset;
    }
    BinaryFile& in = *samples.file();
    in.seek(static_cast<std::int64_t>(samples.offset() + file.sampleoffset));
    if (in.read(secbuf_->data(), file.bytes()) != file.bytes()) {
        throw IoError(Say::CannotRead, in.path(), Say::FileEndedEarly);
    }
    return secbuf_->data();
}

std::vector<std::filesystem::path> DiskWriter::write(const ZavHeader& header,
                                                     const DiskSamples& samples) {
    const int disk = disknumber(header);
    makefolder(resultdir_);
    std::vector<std::filesystem::path> written;
    for (int half = 1; half <= HALVES; ++half) {
        written.push_back(halffolder(resultdir_, disk, half));
        makefolder(written.back());
    }
    images_.start(disk);
    for (const PlannedFile& file : splitplan()) {
        // written holds just the two half folders at this point, half 1 at index 0; images are
        // appended after the loop.
        const std::filesystem::path folder = written[static_cast<std::size_t>(file.half - 1)];
        // With no image asked for, the bytes are not needed in memory, and addfile can be skipped.
        if (!file.header && samples.file() != nullptr && copies_) {
            hobeta::copyhobeta(folder, HOBETA_NAME, file.type, file.start, file.length,
                               file.sectors, *samples.file(), samples.offset() + file.sampleoffset);
            continue;
        }
        const std::uint8_t* bytes = body(file, header, samples);
        // The images get the very header that was saved, so file and image agree.
        const hobeta::Header saved = hobeta::savehobeta(folder, HOBETA_NAME, file.type, file.start,
                                                        file.length, file.sectors, bytes);
        images_.addfile(file.half, saved, bytes);
    }
    for (const std::filesystem::path& image : images_.save(resultdir_, disk)) {
        written.push_back(image);
    }
    return written;
}

} // namespace zav
