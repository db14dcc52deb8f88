// A source file opened once for looking at: the handle, its first bytes and its size.
#include "zav/read/halfreaders.h"
#include "zav/system/binaryfile.h"

namespace zav {

SourceFile opensource(const std::filesystem::path& file) {
    SourceFile source;
    source.path = file;
    source.in = std::make_shared<BinaryFile>(file, BinaryFile::Mode::Read);
    source.size = source.in->size();
    source.start.resize(SOURCE_START_BYTES);
    source.start.resize(source.in->read(source.start.data(), source.start.size()));
    return source;
}

} // namespace zav
