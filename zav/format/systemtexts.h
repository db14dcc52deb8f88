// The texts and defaults that every front end shows alike, each written once.
#pragma once

namespace zav {

// The track name of a new disk header.
constexpr const char* DEFAULT_TRACK_NAME = "TRACK:";

} // namespace zav
