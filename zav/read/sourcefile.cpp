// A source file opened once for looking at: the handle, its first bytes and its size.
#include "zav/read/halfreaders.h"
#include "zav/read/volume.h"
#include "zav/system/binaryfile.h"
#include "zav/system/openfilelimit.h"

#include <atomic>

namespace zav {

namespace {

// The file, shared for as long as some extent of it lives, where fewer than the system allows are
// kept open; nothing where as many are (the extent's reader then opens the file again).
std::shared_ptr<BinaryFile> keepopen(const std::shared_ptr<BinaryFile>& file) {
    static std::atomic<std::size_t> kept{0};
    if (kept.fetch_add(1) >= files_kept_open_at_most()) {
        kept.fetch_sub(1);
        return nullptr;
    }
    BinaryFile* handle = file.get();
    return {handle, [held = file](BinaryFile*) mutable {
                held.reset();
                kept.fetch_sub(1);
            }};
}

} // namespace

Extent SourceFile::extent(std::uint64_t offset, std::uint64_t bytes) const {
    if (!askedtokeep_) {
        askedtokeep_ = true;
        kept_ = keepopen(in);
    }
    return {path.native(), offset, bytes, volume, kept_};
}

SourceFile opensource(const std::filesystem::path& file, const Volume& volume) {
    SourceFile source;
    source.path = file;
    source.volume = &volume;
    source.in = volume.open(file);
    source.size = source.in->size();
    source.start.resize(SOURCE_START_BYTES);
    source.start.resize(source.in->read(source.start.data(), source.start.size()));
    return source;
}

} // namespace zav
