// Recordings in the formats libsndfile decodes: their announced length is exact.
#include "zav/binaryfile.h"
#include "zav/sndfileopen.h"
#include "zav/soundreader.h"

namespace zav::audioimport {

namespace {

// Owns the libsndfile handle from construction on and closes it when destroyed; the rate and
// channel count come from what the open filled in.
class SndfileReader : public SoundReader {
public:
    SndfileReader(const std::filesystem::path& file, SNDFILE* sound, const SF_INFO& info)
        : SoundReader(file, info.samplerate, info.channels), sound_(sound) {
        announce(info.frames, true);
    }
    ~SndfileReader() override { sf_close(sound_); }

protected:
    std::optional<std::size_t> decode(float* frames, std::size_t count) override {
        // Counts are in frames, not single values: 1024 stereo frames need room for 2048 floats.
        const sf_count_t got = sf_readf_float(sound_, frames, static_cast<sf_count_t>(count));
        if (got > 0) {
            return static_cast<std::size_t>(got);
        }
        // Zero frames can mean the end or a failure, and only the handle's error state tells them
        // apart.
        if (sf_error(sound_) != SF_ERR_NO_ERROR) {
            throw UnreadableError(displaypath(file()) + ": " + sf_strerror(sound_));
        }
        return 0;
    }

private:
    SNDFILE* sound_;
};

} // namespace

SNDFILE* opensndfile(const std::filesystem::path& file, SF_INFO& info) {
    // libsndfile reads the format field even when opening for reading and wants it zero unless the
    // data is raw.
    info = SF_INFO{};
#ifdef _WIN32
    SNDFILE* sound = sf_wchar_open(file.c_str(), SFM_READ, &info);
#else
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
#endif
    if (sound == nullptr) {
        // With no handle to ask, a null one makes libsndfile give the reason of the last failed
        // open.
        throw UnreadableError(displaypath(file) + ": " + sf_strerror(nullptr));
    }
    return sound;
}

std::unique_ptr<SoundReader> opensndfilereader(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = opensndfile(file, info);
    return std::make_unique<SndfileReader>(file, sound, info);
}

} // namespace zav::audioimport
