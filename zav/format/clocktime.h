// Times within a recording as people type and read them: seconds ("90", "90.5"), "mm:ss" or
// "mm:ss.fff".
#pragma once

#include <optional>
#include <string>

namespace zav {

// The seconds a text names; nothing for a text that names no time (a sign, letters, 61 seconds
// after a colon, more than three decimals).
std::optional<double> parseclock(const std::string& text);

// "01:12.4": minutes, seconds and tenths (rounded down, so that a length is never overstated).
std::string clocktext(double seconds);

// "01:12.345": minutes, seconds and thousandths, which parseclock reads back to the same time.
std::string clockmillis(long long milliseconds);

} // namespace zav
