// Recordings for tests, written with libsndfile: a sine tone in any format it writes.
#pragma once

#include <filesystem>

namespace testing_support {

struct Recording {
    int format; // libsndfile's major | minor format, e.g. SF_FORMAT_FLAC | SF_FORMAT_PCM_16
    int rate;   // frames a second
    int channels;
    double seconds;
};

// Writes a 440 Hz tone (a fifth above it on the second channel) at two thirds of full scale.
void writerecording(const std::filesystem::path& file, const Recording& recording);

} // namespace testing_support
