/*
 * Streams a disk set into a new wave file, with readset pushing samples or file extents into a
 * sink that passes them to the wave writer. The order is fixed: header, samples, title chunk, then
 * commit, which an exception on the way skips.
 */
#include "zav/setwave.h"

#include "zav/binaryfile.h"
#include "zav/riff.h"
#include "zav/wavewriter.h"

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
        // Extents in a row from one file share its handle; a change of file replaces it.
        if (!source_ || source_->path().native() != extent.file) {
            source_ = openextent(extent);
        }
        std::uint64_t copied = 0;
        wave_.writing([&] { copied = writer_.appendcopy(*source_, extent.offset, extent.bytes); });
        // A short copy must stop the writing, or the later samples would move forward in time.
        if (copied != extent.bytes) {
            throw SourceError(displaypath(std::filesystem::path(extent.file)) +
                              ": the file ends early; was it changed?");
        }
    }

private:
    WholeFile& wave_;
    EightBitWaveWriter& writer_;
    std::shared_ptr<BinaryFile> source_;
};

} // namespace

void writesetwave(const DiskSet& set, const std::filesystem::path& wave, bool replace,
                  const std::function<void(int)>& progress) {
    if (!replace && fileexists(wave)) {
        throw IoError("write", wave, "a file of that name is already there");
    }
    WholeFile file(wave);
    // Held by pointer so that it can be made inside the lambda and still live after it.
    std::unique_ptr<EightBitWaveWriter> writer;
    file.writing([&] { writer = std::make_unique<EightBitWaveWriter>(file.out(), set.rate); });
    WaveSink sink(file, *writer);
    readset(set, sink, progress);
    file.writing([&] { writer->finish(riff::infochunk(set.trackname)); });
    file.commit(replace);
}

} // namespace zav
