// The name of the wave when none is given: the track name, fit for a file name on Linux and
// Windows.
#pragma once

#include <string>

namespace zavread {

constexpr const char* FALLBACK_WAVE_NAME = "zavdisks.wav";

// trackname (UTF-8) with the characters that no file name may hold on Linux or Windows (control
// characters, < > : " / \ | ? *) made "_", leading and trailing spaces and trailing dots
// dropped, "_" behind a name that Windows keeps for devices (CON, NUL, COM1...), and ".wav";
// FALLBACK_WAVE_NAME when nothing is left.
std::string wavename(const std::string& trackname);

} // namespace zavread
