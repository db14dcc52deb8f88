#include "zav/audio/soundreader.h"

#include "zav/format/headertext.h"
#include "zav/system/binaryfile.h"

namespace zav::audioimport {

SoundReader::SoundReader(std::filesystem::path file, int rate, int channels)
    : file_(std::move(file)), rate_(rate), channels_(channels) {}

namespace {

// No codec packs more sample frames than this into a byte (a FLAC block of 65,535 frames of
// silence takes a few bytes): a longer claim is a damaged header's.
constexpr long long MOST_FRAMES_A_BYTE = 65536;

} // namespace

std::size_t SoundReader::read(float* frames, std::size_t count) {
    const std::optional<std::size_t> got = decode(frames, count);
    if (!got) {
        damaged(true);
    }
    delivered_ += static_cast<long long>(*got);
    return *got;
}

void SoundReader::finish() const {
    if (headercut_ && delivered_ == 0) {
        throw DamagedError(Message{Say::DamagedInHeader, {File{file_}}});
    }
    if (exact_ && delivered_ + tolerance_ < announced_) {
        damaged(false);
    }
}

void SoundReader::announce(long long frames, bool exact, long long tolerance, long long filebytes) {
    announced_ = frames;
    exact_ = exact && frames >= 0;
    tolerance_ = tolerance;
    impossible_ = filebytes >= 0 && frames / MOST_FRAMES_A_BYTE > filebytes;
}

void SoundReader::damaged(bool unreadable) const {
    const Text after{timeof(delivered_)};
    if (!exact_) {
        // Only unreadable data can end a stream of no announced length early.
        throw DamagedError(Message{Say::DamagedUnreadableAfter, {File{file_}, after}});
    }
    if (impossible_) {
        throw DamagedError(
            Message{unreadable ? Say::DamagedUnreadableImpossible : Say::DamagedEndsImpossible,
                    {File{file_}, after}});
    }
    throw DamagedError(Message{unreadable ? Say::DamagedUnreadableOf : Say::DamagedEndsOf,
                               {File{file_}, after, Text{timeof(announced_)}}});
}

std::string SoundReader::timeof(long long frames) const {
    return playingtime(rate_ > 0 ? frames / rate_ : 0);
}

std::unique_ptr<SoundReader> opensoundreader(const Recording& recording, bool mpeg) {
    return mpeg ? openmpegreader(recording) : open_sndfile_reader(recording);
}

} // namespace zav::audioimport
