// The texts and defaults that every front end shows alike, each written once.
#pragma once

namespace zav {

// A file the scan refuses, and one that no converter reads either.
constexpr const char* INCORRECT_WAVE = "Incorrect wave file!";
// A disk whose samples could not be read when it was to be written.
constexpr const char* ERROR_READING_FILE = "Error reading file!";
// The track name of a new disk header.
constexpr const char* DEFAULT_TRACK_NAME = "TRACK:";

} // namespace zav
