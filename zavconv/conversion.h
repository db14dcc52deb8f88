// zavconv's run: scan the wave, then write each disk asked for as Hobeta folders (and TR-DOS
// images), one disk at a time through fixed buffers.
#pragma once

#include "zavconv/options.h"

#include <iosfwd>

namespace zavconv {

// Carries out the options; returns the exit status. Reports go to out, errors to err.
int convert(const Options& options, std::ostream& out, std::ostream& err);

} // namespace zavconv
