// Decoding a recording into interleaved float frames, one block at a time, and telling a sound
// stream from a damaged one: libsndfile for most formats, libmpg123 for MPEG audio.
#pragma once

#include "zav/audio/recording.h"
#include "zav/format/trackname.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zav::audioimport {

// A recording that cannot be read at all; the text holds the reason.
class UnreadableError : public MessageError {
public:
    using MessageError::MessageError;
};

// A recording that decodes only in part: the text names the file and what was lost.
class DamagedError : public MessageError {
public:
    using MessageError::MessageError;
};

class SoundReader {
public:
    SoundReader(std::filesystem::path file, int rate, int channels);
    virtual ~SoundReader() = default;
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // The length the file announces, negative when it announces none: for progress.
    long long announcedframes() const { return announced_; }

    // Reads up to count frames; 0 at the end. Raises DamagedError where the decoder meets data
    // it cannot decode, UnreadableError where it fails otherwise.
    std::size_t read(float* frames, std::size_t count);

    // At the end: raises DamagedError when the stream fell short of an exact announced length.
    void finish() const;

protected:
    // Decodes up to count frames; nullopt where damaged data stops the decoder.
    virtual std::optional<std::size_t> decode(float* frames, std::size_t count) = 0;

    // The announced length; exact when a shortfall of more than tolerance frames means damage.
    // With the file's size in bytes, a length no such file can hold (a damaged header's) is
    // never shown as a time.
    void announce(long long frames, bool exact, long long tolerance = 0, long long filebytes = -1);
    // The file ends inside the header that would lead to its samples: damaged, however few it
    // announces.
    void endsinheader() { headercut_ = true; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Raises DamagedError: the file's data could not be decoded (unreadable) or ended, after
    // what was delivered and, where it is known and possible, of the announced length.
    [[noreturn]] void damaged(bool unreadable) const;
    std::string timeof(long long frames) const;

    std::filesystem::path file_;
    int rate_;
    int channels_;
    long long announced_ = -1;
    bool exact_ = false;
    bool impossible_ = false; // the announced length is more than the file could hold
    bool headercut_ = false;
    long long tolerance_ = 0;
    long long delivered_ = 0;
};

// Opens the recording with the decoder for its format: MPEG audio through libmpg123, anything
// else through libsndfile. Raises UnreadableError.
std::unique_ptr<SoundReader> opensoundreader(const Recording& recording, bool mpeg);

std::unique_ptr<SoundReader> open_sndfile_reader(const Recording& recording);
std::unique_ptr<SoundReader> openmpegreader(const Recording& recording);

// What libmpg123 finds in a file that looks like MPEG audio, without a word on the terminal;
// nothing for any other file, which is then libsndfile's.
struct MpegStream {
    int rate = 0;
    int channels = 0;
    long long frames = -1; // as announced, or estimated from the size
    int layer = 0;
};
std::optional<MpegStream> probempeg(const Recording& recording);

// The tags of MPEG audio (ID3v2, then ID3v1 for what it leaves empty), and of what libsndfile
// reads (Vorbis comments, RIFF INFO); empty where there are none. Raise UnreadableError.
TrackTags readmpegtags(const Recording& recording);
TrackTags read_sndfile_tags(const Recording& recording);

} // namespace zav::audioimport
