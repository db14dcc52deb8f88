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
};

// Writes a 440 Hz tone (a fifth above it on the second channel) at two thirds of full scale.
void writerecording(const std::filesystem::path& file, const Recording& recording);

// Whether lame is installed here.
bool havelame();

// Encodes a recording of the tone as MP3 with lame and the given options ("-t" leaves out the
// Xing/LAME header that announces the length).
void writemp3(const std::filesystem::path& file, double seconds, const std::string& options);

// Overwrites three runs of count bytes, at a quarter, a half and three quarters of the file, with
// bytes that are no MPEG audio.
void damage(const std::filesystem::path& file, std::size_t count);

} // namespace testing_support
