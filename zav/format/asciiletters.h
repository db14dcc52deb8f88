// A name in plain ASCII, for files that a program reading in an unknown code page must find (a
// batch file read in the console's code page).
#pragma once

#include <string>

namespace zav {

// utf8 in ASCII letters: Cyrillic written in Latin letters as a disk header writes it, the
// Latin-1 letters without their marks ("Café" is "Cafe", "Motörhead" "Motorhead", "ß" "ss"), and
// any other character outside ASCII '_'.
std::string asciiletters(const std::string& utf8);

} // namespace zav
