/*
 * Bytes go to a part file beside the target, and commit() closes it and renames it into place. An
 * object destroyed before its commit succeeds removes the part file, so an exception anywhere
 * between needs no cleanup by the caller. Failures that name the part file are raised again under
 * the final name.
 */
#include "zav/system/wholefile.h"

#include "zav/system/interruptcleanup.h"
#include "zav/system/uniquefile.h"

#include <cerrno>
#include <system_error>
#include <vector>

namespace zav {

WholeFile::WholeFile(const std::filesystem::path& file) : file_(file) {
    // Made and registered with interrupts held: an interrupt between the two would leave it.
    const InterruptsHeld held;
    const NewFile part = createpartfile(file);
    part_ = part.path;
    removedoninterrupt_ = std::make_unique<RemovedOnInterrupt>(part_);
    out_ = std::make_unique<BinaryFile>(part_, part.stream);
}

WholeFile::~WholeFile() {
    if (!committed_) {
        // The stream is closed first, as Windows does not remove an open file.
        out_.reset();
        std::error_code ignored;
        std::filesystem::remove(part_, ignored);
    }
}

void WholeFile::writing(const std::function<void()>& step) {
    try {
        step();
    } catch (const IoError& error) {
        // The path in the error tells whose failure it is: in copyfrom() the source can fail too,
        // and its error must keep its own name.
        if (error.file() != part_) {
            throw;
        }
        // The reason belongs to the file being written, not to its temporary name.
        throw IoError(Say::CannotWrite, file_, error.reason());
    }
}

void WholeFile::write(const void* buffer, std::size_t count) {
    writing([&] { out_->write(buffer, count); });
}

std::uint64_t WholeFile::copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count) {
    std::uint64_t copied = 0;
    writing([&] { copied = out_->copyfrom(source, offset, count); });
    return copied;
}

void WholeFile::commit(bool replace) {
    // Closed before the rename: closing can still report a failed write, and then an earlier file
    // under the final name stays untouched.
    writing([&] { out_->close(); });
    std::error_code error;
    if (replace) {
        std::filesystem::rename(part_, file_, error);
    } else if (!renamenoreplace(part_, file_)) {
        error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        // Asked before the EEXIST case, because a folder under the final name can give that error
        // too.
        if (std::filesystem::is_directory(file_)) {
            throw IoError(Say::CannotWrite, file_, Say::FolderInTheWay);
        }
        if (error == std::errc::file_exists) {
            throw IoError(Say::CannotWrite, file_, Say::FileAlreadyThere);
        }
        throw IoError(Say::CannotWrite, file_, error.message());
    }
    // Set last, so that each throw above leaves the part file for the destructor to remove.
    committed_ = true;
}

void writewholefile(const std::filesystem::path& file, std::initializer_list<Piece> pieces) {
    // Small files (a Hobeta file, a header and a body) go out in one write: gathered here first.
    constexpr std::size_t GATHERED_BYTES = 128 * 1024;
    std::size_t total = 0;
    for (const Piece& piece : pieces) {
        total += piece.size;
    }
    WholeFile whole(file);
    // Pieces of 17 and 4,000 bytes go out as one write of 4,017. A single piece is never copied,
    // and a total above 131,072 bytes is written piece by piece.
    if (pieces.size() > 1 && total <= GATHERED_BYTES) {
        // Kept for each thread, and clear() keeps its memory, so a run of small files does not
        // allocate anew each time.
        static thread_local std::vector<std::uint8_t> gathered;
        gathered.clear();
        for (const Piece& piece : pieces) {
            const auto* bytes = static_cast<const std::uint8_t*>(piece.data);
            gathered.insert(gathered.end(), bytes, bytes + piece.size);
        }
        whole.write(gathered.data(), gathered.size());
    } else {
        for (const Piece& piece : pieces) {
            whole.write(piece.data, piece.size);
        }
    }
    whole.commit(true);
}

} // namespace zav
