// A source file opened once for looking at: the handle, its first bytes and its size.
#include "zav/read/halfreaders.h"
#include "zav/read/volume.h"
#include "zav/system/binaryfile.h"

namespace zav {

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
