#include "zav/read/setwave.h"

#include "zav/format/riff.h"
#include "zav/format/wavewriter.h"
#include "zav/system/wholefile.h"

#include <memory>

namespace zav {

namespace {

// The samples go into the wave; the source files' bytes are copied inside the kernel where it
// can, the file of the moment kept open.
class WaveSink : public SetSink {
public:
    WaveSink(WholeFile& wave, EightBitWaveWriter& writer) : wave_(wave), writer_(writer) {}
    void bytes(const std::uint8_t* data, std::size_t count) override {
        wave_.writing([&] { writer_.append(data, count); });
    }
    void extent(const Extent& extent) override {
        if (!source_ || source_->path().native() != extent.file) {
            source_ = openextent(extent);
        }
        std::uint64_t copied = 0;
        wave_.writing([&] { copied = writer_.appendcopy(*source_, extent.offset, extent.bytes); });
        if (copied != extent.bytes) {
            throw SourceError(
                Message{Say::FileEndsEarly, {File{std::filesystem::path(extent.file)}}});
        }
    }

private:
    WholeFile& wave_;
    EightBitWaveWriter& writer_;
    std::shared_ptr<BinaryFile> source_;
};

bool same(const std::filesystem::path& one, const std::filesystem::path& other) {
    std::error_code ignored;
    return std::filesystem::equivalent(one, other, ignored);
}

// Whether wave is a file that reading the set looks at: a source named, a file a half was found
// in, or a file in a folder named or one level below one (whose files are all looked at).
bool isasource(const DiskSet& set, const std::vector<std::filesystem::path>& sources,
               const std::filesystem::path& wave) {
    for (const auto& file : set.sourcefiles) {
        if (same(wave, file)) {
            return true;
        }
    }
    const std::filesystem::path folder = std::filesystem::absolute(wave).parent_path();
    for (const std::filesystem::path& source : sources) {
        if (same(wave, source) || same(folder, source) || same(folder.parent_path(), source)) {
            return true;
        }
    }
    return false;
}

// Refuses a wave that would replace what is no regular file (a device, a pipe, a folder), what
// is already there unless replace is set, or a source.
void checktarget(const DiskSet& set, const std::vector<std::filesystem::path>& sources,
                 const std::filesystem::path& wave, bool replace) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(wave, error);
    if (!std::filesystem::exists(status)) {
        return;
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw IoError(Say::CannotWrite, wave, Say::NotARegularFile);
    }
    if (!replace) {
        throw IoError(Say::CannotWrite, wave, Say::FileAlreadyThere);
    }
    if (isasource(set, sources, wave)) {
        throw IoError(Say::CannotWrite, wave, Say::OneOfTheSources);
    }
}

} // namespace

void writesetwave(const DiskSet& set, const std::filesystem::path& wave, bool replace,
                  const std::vector<std::filesystem::path>& sources,
                  const std::function<void(int)>& progress) {
    checktarget(set, sources, wave, replace);
    WholeFile file(wave);
    std::unique_ptr<EightBitWaveWriter> writer;
    file.writing([&] { writer = std::make_unique<EightBitWaveWriter>(file.out(), set.rate); });
    WaveSink sink(file, *writer);
    readset(set, sink, progress);
    file.writing([&] { writer->finish(riff::infochunk(set.trackname)); });
    file.commit(replace);
}

} // namespace zav
