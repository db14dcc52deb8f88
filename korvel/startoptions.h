// What korvel's command line holds: recordings to open at start, and --help and --version,
// answered before any window; Qt's own options (-platform, -style...) are Qt's.
#pragma once

#include "korvel/language.h"

#include <QStringList>

#include <optional>
#include <ostream>

// Prints the usage for -h/--help or the version for -V/--version and returns the exit status;
// nothing when neither is asked for.
std::optional<int> answer_info_options(int argc, char* argv[], std::ostream& out);

struct StartArguments {
    QStringList files;                // recordings to open
    QStringList unknown;              // options neither korvel's nor Qt's: not opened, and said so
    std::optional<Language> language; // what --language asked for, if korvel speaks it
};

// What arguments (QCoreApplication::arguments(), with the program first and Qt's options taken
// out) hold: every argument after the program is a recording, unless it starts with "-" before
// a "--" (an option korvel does not have, or a file named so, which goes after "--"), or is
// --language and its name ("--language ru", "--language=en").
StartArguments start_arguments(const QStringList& arguments);
