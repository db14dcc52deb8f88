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
        damaged("unreadable data after " + timeof(delivered_) + ofannounced());
    }
    delivered_ += static_cast<long long>(*got);
    return *got;
}

void SoundReader::finish() const {
    if (headercut_ && delivered_ == 0) {
        damaged("it ends inside the header of its samples");
    }
    if (exact_ && delivered_ + tolerance_ < announced_) {
        damaged("it ends after " + timeof(delivered_) + ofannounced());
    }
}

std::string SoundReader::ofannounced() const {
    if (!exact_) {
        return "";
    }
    return impossible_ ? ", short of a length no file of its size can hold"
                       : " of " + timeof(announced_);
}

void SoundReader::announce(long long frames, bool exact, long long tolerance, long long filebytes) {
    announced_ = frames;
    exact_ = exact && frames >= 0;
    tolerance_ = tolerance;
    impossible_ = filebytes >= 0 && frames / MOST_FRAMES_A_BYTE > filebytes;
}

void SoundReader::damaged(const std::string& what) const {
    throw DamagedError(displaypath(file_) + ": the recording is damaged: " + what);
}

std::string SoundReader::timeof(long long frames) const {
    return playingtime(rate_ > 0 ? frames / rate_ : 0);
}

std::unique_ptr<SoundReader> opensoundreader(const Recording& recording, bool mpeg) {
    return mpeg ? openmpegreader(recording) : open_sndfile_reader(recording);
}

} // namespace zav::audioimport
