// What korvel's command line holds: recordings to open at start, and --help and --version,
// answered before any window; Qt's own options (-platform, -style...) are Qt's.
#pragma once

#include <QStringList>

#include <optional>
#include <ostream>

// Prints the usage for -h/--help or the version for -V/--version and returns the exit status;
// nothing when neither is asked for.
std::optional<int> answer_info_options(int argc, char* argv[], std::ostream& out);

// The recordings named by arguments (QCoreApplication::arguments(), with the program first and
// Qt's options taken out): every argument after the program that is not an option, and all that
// follow "--".
QStringList recording_arguments(const QStringList& arguments);
