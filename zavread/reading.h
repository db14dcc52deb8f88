// What zavread does with its options: list the disks found, or write them back as one wave.
#pragma once

#include "zavread/options.h"

#include <ostream>

namespace zavread {

// Returns the exit status; reports go to out, warnings and errors to err. Raises IoError and
// SourceError, which end the program with EXIT_FAILURE_TO_READ.
int readdisks(const Options& options, std::ostream& out, std::ostream& err);

} // namespace zavread
