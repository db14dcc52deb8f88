// Files written whole or not at all, under a temporary name of their own until complete.
#pragma once

#include "zav/system/binaryfile.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

namespace zav {

class RemovedOnInterrupt;

// A run of bytes to write.
struct Piece {
    const void* data;
    std::size_t size;
};

// A file written whole or not at all: under a name of its own beside its final name first, put in
// place by commit(). Until then, and when the program is interrupted, only the temporary file is
// removed, so a failure never leaves a truncated file under the final name.
class WholeFile {
public:
    // Creates the temporary file. Raises IoError naming file.
    explicit WholeFile(const std::filesystem::path& file);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    // Where to write, directly or through writing().
    BinaryFile& out() { return *out_; }
    // Runs a step that writes into out(): a failure of out() is raised naming the final file,
    // any other failure (a source's) as it is.
    void writing(const std::function<void()>& step);
    // Writes and raises IoError naming the final file.
    void write(const void* buffer, std::size_t count);
    // BinaryFile::copyfrom into this file; a failure of this file names the final one.
    std::uint64_t copyfrom(BinaryFile& source, std::uint64_t offset, std::uint64_t count);
    // Closes the file and gives it its final name, replacing an earlier file of that name only
    // when replace is set. Raises IoError naming the final file.
    void commit(bool replace);

private:
    std::filesystem::path file_;
    std::filesystem::path part_;
    std::unique_ptr<RemovedOnInterrupt> removedoninterrupt_;
    std::unique_ptr<BinaryFile> out_;
    bool committed_ = false;
};

// Writes a file whole or not at all: the pieces, in order, to a new file of a name of its own in
// the same folder first, renamed into place once complete. So a failure (a full disk, a file-size
// limit) never leaves a truncated file under the final name, and an earlier complete file stays
// as it was. Raises IoError naming the final file.
void writewholefile(const std::filesystem::path& file, std::initializer_list<Piece> pieces);

} // namespace zav
