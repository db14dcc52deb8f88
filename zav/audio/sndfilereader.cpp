// Recordings in the formats libsndfile decodes: their announced length is exact.
#include "zav/audio/announcedlength.h"
#include "zav/audio/sndfileopen.h"
#include "zav/audio/soundreader.h"
#include "zav/format/textencoding.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace zav::audioimport {

namespace {

// libsndfile reads a file a few kilobytes at a time; through this stream, buffered by the
// megabyte, a long recording takes a hundredth of the system calls.
constexpr std::size_t READ_BUFFER_BYTES = 1 << 20;

constexpr std::size_t SMALL_RECORDING_BYTES = 64 * 1024;

// The stream libsndfile reads through, closed with it (before its buffer goes).
struct BufferedFile {
    ~BufferedFile() { std::fclose(stream); }
    std::FILE* stream;
    sf_count_t length; // asked for often: a seek to the end would throw the buffer away
    std::unique_ptr<char[]> buffer{};
};

sf_count_t bufferedlength(void* user) {
    return static_cast<BufferedFile*>(user)->length;
}

sf_count_t bufferedseek(sf_count_t offset, int whence, void* user) {
    std::FILE* stream = static_cast<BufferedFile*>(user)->stream;
    if (seekstream(stream, offset, whence) != 0) {
        return -1;
    }
    return tellstream(stream);
}

sf_count_t bufferedread(void* buffer, sf_count_t count, void* user) {
    return static_cast<sf_count_t>(std::fread(buffer, 1, static_cast<std::size_t>(count),
                                              static_cast<BufferedFile*>(user)->stream));
}

sf_count_t nowrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t bufferedtell(void* user) {
    return tellstream(static_cast<BufferedFile*>(user)->stream);
}

SF_VIRTUAL_IO BUFFERED_IO = {bufferedlength, bufferedseek, bufferedread, nowrite, bufferedtell};

// The bytes of one sample of an uncompressed subtype; 0 for any other.
int samplebytes(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

// The frames that the file's own header announces, where its data chunk's size says so: for a
// file cut short libsndfile gives only the frames that are there, and the loss would pass unseen.
// headercut: the file ends inside that header.
long long headerframes(const Recording& recording, const SF_INFO& info, bool& headercut) {
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const bool chunked = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX ||
                         major == SF_FORMAT_RF64 || major == SF_FORMAT_W64 ||
                         major == SF_FORMAT_AIFF;
    const int framebytes = samplebytes(info.format) * info.channels;
    if (!chunked || framebytes <= 0) {
        return 0;
    }
    const AnnouncedData data = announced_data_bytes(recording);
    headercut = data.headercut;
    return data.bytes ? static_cast<long long>(*data.bytes / static_cast<std::uint64_t>(framebytes))
                      : 0;
}

class SndfileReader : public SoundReader {
public:
    SndfileReader(const Recording& recording, SNDFILE* sound, const SF_INFO& info,
                  std::unique_ptr<BufferedFile> buffered)
        : SoundReader(recording.path(), info.samplerate, info.channels), sound_(sound),
          buffered_(std::move(buffered)) {
        bool headercut = false;
        announce(std::max<long long>(info.frames, headerframes(recording, info, headercut)), true,
                 0, buffered_->length);
        if (headercut && info.frames == 0) {
            endsinheader();
        }
    }
    ~SndfileReader() override { sf_close(sound_); }
    SndfileReader(const SndfileReader&) = delete;
    SndfileReader& operator=(const SndfileReader&) = delete;

protected:
    std::optional<std::size_t> decode(float* frames, std::size_t count) override {
        const sf_count_t got = sf_readf_float(sound_, frames, static_cast<sf_count_t>(count));
        if (got > 0) {
            return static_cast<std::size_t>(got);
        }
        if (sf_error(sound_) != SF_ERR_NO_ERROR) {
            throw UnreadableError(
                Message{Say::UnreadableReason, {File{file()}, Text{sf_strerror(sound_)}}});
        }
        return 0;
    }

private:
    SNDFILE* sound_;
    std::unique_ptr<BufferedFile> buffered_;
};

// The recording's bytes as libsndfile reads them, buffered by the megabyte where it is large and
// read through (not where only its header and tags are read).
std::unique_ptr<BufferedFile> openbuffered(const Recording& recording, bool readthrough = true) {
    std::unique_ptr<BufferedFile> buffered(new BufferedFile{recording.openstream(), 0});
    std::FILE* stream = buffered->stream;
    const std::int64_t length = streamsize(stream);
    if (length < 0) {
        const int error = errno;
        throw IoError(Say::CannotRead, recording.path(), std::strerror(error));
    }
    buffered->length = length;
    // The C library takes the size only with a buffer of the program's own; a small recording
    // needs no megabyte.
    if (readthrough && length > static_cast<std::int64_t>(SMALL_RECORDING_BYTES)) {
        buffered->buffer = std::make_unique_for_overwrite<char[]>(READ_BUFFER_BYTES);
        std::setvbuf(stream, buffered->buffer.get(), _IOFBF, READ_BUFFER_BYTES);
    }
    return buffered;
}

// libsndfile opened on the buffered bytes; raises UnreadableError with its reason.
SNDFILE* opensndfile(const Recording& recording, BufferedFile& buffered, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* sound = sf_open_virtual(&BUFFERED_IO, SFM_READ, &info, &buffered);
    if (sound == nullptr) {
        throw UnreadableError(
            Message{Say::UnreadableReason, {File{recording.path()}, Text{sf_strerror(nullptr)}}});
    }
    return sound;
}

} // namespace

SF_INFO probesndfile(const Recording& recording) {
    const std::unique_ptr<BufferedFile> buffered = openbuffered(recording, false);
    SF_INFO info{};
    sf_close(opensndfile(recording, *buffered, info));
    return info;
}

std::unique_ptr<SoundReader> open_sndfile_reader(const Recording& recording) {
    std::unique_ptr<BufferedFile> buffered = openbuffered(recording);
    SF_INFO info{};
    SNDFILE* sound = opensndfile(recording, *buffered, info);
    return std::make_unique<SndfileReader>(recording, sound, info, std::move(buffered));
}

TrackTags read_sndfile_tags(const Recording& recording) {
    const std::unique_ptr<BufferedFile> buffered = openbuffered(recording, false);
    SF_INFO info{};
    SNDFILE* sound = opensndfile(recording, *buffered, info);
    const auto text = [sound](int kind) {
        const char* said = sf_get_string(sound, kind);
        return said == nullptr ? std::string{} : legacytext(said);
    };
    TrackTags tags{text(SF_STR_ARTIST), text(SF_STR_TITLE), text(SF_STR_ALBUM)};
    sf_close(sound);
    return tags;
}

} // namespace zav::audioimport
