// MPEG audio (MP3 and its older layers) through libmpg123, set up as libsndfile sets it up, so
// the samples are the same, but quiet and without resynchronisation: damaged data stops the
// decoder instead of being skipped.
#include "zav/audio/mpegframe.h"
#include "zav/audio/soundreader.h"
#include "zav/format/textencoding.h"
#include "zav/system/binaryfile.h"

#include <mpg123.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace zav::audioimport {

namespace {

// An encoder may count the frame of its own Xing header: a shortfall of one frame is no damage.
constexpr long long FRAME_SAMPLES = 1152;
constexpr std::size_t FIRST_FRAME_BYTES = 4096;
constexpr std::size_t ID3_HEADER_BYTES = 10;

mpg123_ssize_t readcallback(void* handle, void* buffer, std::size_t count) {
    auto* stream = static_cast<std::FILE*>(handle);
    const std::size_t got = std::fread(buffer, 1, count, stream);
    // A short read at the end of the file is passed on as the bytes it got, 0 at the very end;
    // only a stream error becomes -1.
    return got < count && std::ferror(stream) ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t seekcallback(void* handle, off_t offset, int whence) {
    auto* stream = static_cast<std::FILE*>(handle);
    if (seekstream(stream, offset, whence) != 0) {
        return -1;
    }
    // libmpg123 expects what lseek returns: the new position from the start of the file, not just
    // success.
    return static_cast<off_t>(tellstream(stream));
}

// Whether the file's first frame, behind any ID3v2 tag, says how many frames follow.
bool announces_exact_length(std::FILE* stream) {
    std::array<std::uint8_t, ID3_HEADER_BYTES> tag{};
    const std::size_t got = std::fread(tag.data(), 1, tag.size(), stream);
    std::vector<std::uint8_t> frame(FIRST_FRAME_BYTES);
    // A file shorter than ten bytes, or one without a tag, gives 0, and the frame is then read
    // from the start of the file.
    const auto skip = static_cast<std::int64_t>(mpegframe::id3v2bytes(tag.data(), got));
    if (seekstream(stream, skip, SEEK_SET) != 0) {
        return false;
    }
    // Cut to the bytes really read, so that the header checks stop at the file's end and not in
    // the zeros the vector was filled with.
    frame.resize(std::fread(frame.data(), 1, frame.size(), stream));
    return mpegframe::announcesframes(frame.data(), frame.size());
}

struct Mpg123Deleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123 = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

class MpegReader : public SoundReader {
public:
    MpegReader(const Recording& recording, Stream stream, Mpg123 decoder, long rate, int channels)
        : SoundReader(recording.path(), static_cast<int>(rate), channels),
          stream_(std::move(stream)), decoder_(std::move(decoder)) {}

    // Without a length header libmpg123 can only estimate the length, and it gives a negative
    // number when it has none. Neither is announced as exact.
    void announcelength(bool exact) {
        const off_t length = mpg123_length(decoder_.get());
        announce(length, exact && length >= 0, FRAME_SAMPLES);
    }

protected:
    std::optional<std::size_t> decode(float* frames, std::size_t count) override {
        // libmpg123 counts in bytes and the reader in frames: a stereo frame is 8 bytes, so a
        // request for 8192 frames asks for 65536.
        const std::size_t framebytes = sizeof(float) * static_cast<std::size_t>(channels());
        while (true) {
            std::size_t done = 0;
            const int status = mpg123_read(decoder_.get(), reinterpret_cast<unsigned char*>(frames),
                                           count * framebytes, &done);
            // No samples yet, but no end either: returning 0 here would look the same as the end
            // of the recording, so the decoder is asked again.
            if (status == MPG123_OK && done == 0) {
                continue;
            }
            // The last samples can arrive together with MPG123_DONE, so done counts in both cases;
            // 0 comes out only once nothing is left.
            if (status == MPG123_OK || status == MPG123_DONE) {
                return done / framebytes;
            }
            // Opening the decoder has already asked for the first format, which uses up its
            // notice, so one that comes here means the format changes within the recording.
            if (status == MPG123_NEW_FORMAT) {
                throw UnreadableError(Message{Say::RateChangesMidway, {File{file()}}});
            }
            return std::nullopt;
        }
    }

private:
    Stream stream_; // the decoder reads through it: closed after the decoder
    Mpg123 decoder_;
};

[[noreturn]] void unreadable(const std::filesystem::path& file, const std::string& reason) {
    throw UnreadableError(Message{Say::UnreadableReason, {File{file}, Text{reason}}});
}

// An open decoder, set up for float samples, and what it found at the start.
struct OpenStream {
    // Declared before the decoder, as in MpegReader: members are destroyed in reverse order, so
    // when opening fails with an exception the decoder still goes before the stream it reads.
    Stream stream;
    Mpg123 decoder;
    long rate = 0;
    int channels = 0;
    bool exact = false; // the first frame announces the length
};

// Each call opens the recording afresh and gives back a decoder that stands at the start with its
// format known. Failures in libmpg123 are raised as UnreadableError with the library's own reason.
OpenStream opendecoder(const Recording& recording) {
    const std::filesystem::path& file = recording.path();
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    OpenStream open;
    open.stream = Stream(recording.openstream());
    open.exact = announces_exact_length(open.stream.get());
    // The look at the first frame has moved the stream; the decoder must begin at byte 0 to meet
    // the ID3v2 tag and the length header itself.
    seekstream(open.stream.get(), 0, SEEK_SET);

    int error = MPG123_OK;
    open.decoder.reset(mpg123_new(nullptr, &error));
    mpg123_handle* decoder = open.decoder.get();
    if (decoder == nullptr) {
        unreadable(file, mpg123_plain_strerror(error));
    }
    mpg123_param(decoder, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    // Gapless decoding cuts off the encoder's delay and padding where the file states them, which
    // also changes the length reported.
    mpg123_param(decoder, MPG123_ADD_FLAGS,
                 MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN | MPG123_QUIET |
                     MPG123_NO_RESYNC,
                 0);
    // No cleanup function is given, so closing the decoder leaves the stream open; the Stream that
    // owns it closes it.
    mpg123_replace_reader_handle(decoder, readcallback, seekcallback, nullptr);
    if (mpg123_open_handle(decoder, open.stream.get()) != MPG123_OK) {
        unreadable(file, mpg123_strerror(decoder));
    }
    int encoding = 0;
    // Asking for the format makes the decoder read as far as the first frame, so a file without a
    // usable one is refused here. Any encoding but 32-bit float is switched to it, because decode
    // sizes its frames by float.
    if (mpg123_getformat(decoder, &open.rate, &open.channels, &encoding) != MPG123_OK ||
        (encoding != MPG123_ENC_FLOAT_32 &&
         mpg123_format(decoder, open.rate, open.channels, MPG123_ENC_FLOAT_32) != MPG123_OK)) {
        unreadable(file, mpg123_strerror(decoder));
    }
    return open;
}

} // namespace

std::unique_ptr<SoundReader> openmpegreader(const Recording& recording) {
    OpenStream open = opendecoder(recording);
    // The decoder holds the plain FILE pointer, which stays the same when its owner is moved into
    // the reader.
    auto reader = std::make_unique<MpegReader>(recording, std::move(open.stream),
                                               std::move(open.decoder), open.rate, open.channels);
    reader->announcelength(open.exact);
    return reader;
}

// Ten bytes rule out most other files before a decoder is set up. An ID3v2 tag alone passes that
// first look, so the decoder has the last word, and a file it cannot open counts as not MPEG
// rather than as an error.
std::optional<MpegStream> probempeg(const Recording& recording) {
    {
        std::array<std::uint8_t, ID3_HEADER_BYTES> first{};
        const Stream stream(recording.openstream());
        const std::size_t got = std::fread(first.data(), 1, first.size(), stream.get());
        if (!mpegframe::looksmpeg(first.data(), got)) {
            return std::nullopt;
        }
    }
    try {
        const OpenStream open = opendecoder(recording);
        mpg123_frameinfo info{};
        mpg123_info(open.decoder.get(), &info);
        return MpegStream{static_cast<int>(open.rate), open.channels,
                          static_cast<long long>(mpg123_length(open.decoder.get())), info.layer};
    } catch (const UnreadableError&) {
        return std::nullopt;
    }
}

namespace {

// An ID3v2 text as it was meant: libmpg123 gives UTF-8, taking a Latin-1 frame for Latin-1
// where Russian taggers wrote CP1251.
std::string tagtext(const mpg123_string* text) {
    if (text == nullptr || text->fill == 0) {
        return {};
    }
    // The library's fill counts the closing zero byte too; strlen keeps it out of the string.
    return mendedlatin1(std::string(text->p, std::strlen(text->p)));
}

// A field of an ID3v1 tag: up to its first zero byte, without the spaces that pad it.
template <std::size_t N> std::string tagtext(const char (&field)[N]) {
    // A field filled to its last character has no zero byte, so the search is bounded by the
    // field's size.
    std::string text(field, strnlen(field, N));
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return legacytext(text);
}

} // namespace

// ID3v2 comes first because ID3v1 cuts its fields at 30 characters; ID3v1 then fills only what is
// still empty. With an ID3v2 title but no artist there, the title stays and the artist comes from
// ID3v1. Both tags belong to the decoder, so their texts are copied while it is open.
TrackTags readmpegtags(const Recording& recording) {
    const OpenStream open = opendecoder(recording);
    mpg123_handle* decoder = open.decoder.get();
    TrackTags tags;
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if ((mpg123_meta_check(decoder) & MPG123_ID3) == 0 ||
        mpg123_id3(decoder, &v1, &v2) != MPG123_OK) {
        return tags;
    }
    if (v2 != nullptr) {
        tags = {tagtext(v2->artist), tagtext(v2->title), tagtext(v2->album)};
    }
    if (v1 != nullptr) {
        for (auto [field, text] : {std::pair{&tags.artist, tagtext(v1->artist)},
                                   std::pair{&tags.title, tagtext(v1->title)},
                                   std::pair{&tags.album, tagtext(v1->album)}}) {
            if (field->empty()) {
                *field = text;
            }
        }
    }
    return tags;
}

} // namespace zav::audioimport
