#include "zav/setwave.h"

#include "zav/binaryfile.h"
#include "zav/riff.h"
#include "zav/wavewriter.h"

#include <memory>

namespace zav {

namespace {

// Runs a step of writing the wave into part, its temporary file: a failure of that file names
// the wave; a source's failure stays its own.
template <typename Step>
void writing(const std::filesystem::path& wave, const BinaryFile& part, const Step& step) {
    try {
        step();
    } catch (const IoError& error) {
        if (error.file() != part.path()) {
            throw;
        }
        throw IoError("write", wave, error.reason());
    }
}

// The samples go into the wave; the source files' bytes are copied inside the kernel where it
// can, the file of the moment kept open.
class WaveSink : public SetSink {
public:
    WaveSink(const std::filesystem::path& wave, const BinaryFile& part, EightBitWaveWriter& writer)
        : wave_(wave), part_(part), writer_(writer) {}
    void bytes(const std::uint8_t* data, std::size_t count) override {
        writing(wave_, part_, [&] { writer_.append(data, count); });
    }
    void extent(const Extent& extent) override {
        if (!source_ || source_->path().native() != extent.file) {
            source_ = openextent(extent);
        }
        std::uint64_t copied = 0;
        writing(wave_, part_,
                [&] { copied = writer_.appendcopy(*source_, extent.offset, extent.bytes); });
        if (copied != extent.bytes) {
            throw SourceError(displaypath(std::filesystem::path(extent.file)) +
                              ": the file ends early; was it changed?");
        }
    }

private:
    const std::filesystem::path& wave_;
    const BinaryFile& part_;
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
    std::unique_ptr<EightBitWaveWriter> writer;
    writing(wave, file.out(),
            [&] { writer = std::make_unique<EightBitWaveWriter>(file.out(), set.rate); });
    WaveSink sink(wave, file.out(), *writer);
    readset(set, sink, progress);
    writing(wave, file.out(), [&] { writer->finish(riff::infochunk(set.trackname)); });
    file.commit(replace);
}

} // namespace zav
