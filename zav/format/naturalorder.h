// The order a person reads file names in: "2 Intro" before "10 Outro".
#pragma once

#include <string>

namespace zav {

// Whether a name comes before another in natural order: runs of digits by their value ("2 ..."
// before "10 ..."), letters without regard to case, byte order where nothing else tells.
bool naturalless(const std::string& first, const std::string& second);

} // namespace zav
