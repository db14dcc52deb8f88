// Recordings for tests, written with libsndfile: a sine tone in any format it writes.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

struct Recording {
    int format; // libsndfile's major | minor format, e.g. SF_FORMAT_FLAC | SF_FORMAT_PCM_16
    int rate;   // frames a second
    int channels;
    double seconds;
    double level = 2.0 / 3.0; // the tone's peak, 1 for full scale
    double tone = 440;        // its frequency
    // Tags as libsndfile writes them (Vorbis comments, RIFF INFO): bytes as they are given.
    std::string artist{};
    std::string title{};
};

// Writes a tone (a fifth above it on the second channel).
void writerecording(const std::filesystem::path& file, const Recording& recording);

// UTF-8 text (Cyrillic, Latin) in the Windows Cyrillic code page, and in UTF-16 with no byte
// order mark.
std::string tocp1251(const std::string& utf8);
std::string toutf16(const std::string& utf8, bool little);

// Whether lame is installed here.
bool havelame();

// Encodes a recording of the tone as MP3 with lame and the given options ("-t" leaves out the
// Xing/LAME header that announces the length).
void writemp3(const std::filesystem::path& file, double seconds, const std::string& options);

// Overwrites three runs of count bytes, at a quarter, a half and three quarters of the file, with
// bytes that are no MPEG audio.
void damage(const std::filesystem::path& file, std::size_t count);

} // namespace testing_support
