// Whether the window can come up at all: on a system whose windows need a display server, a
// session without one gets a plain explanation instead of Qt's abort.
#pragma once

#include <optional>
#include <string>

// What to tell a person who started korvel where no window can be shown; nothing where one can,
// or where Qt's own -platform option or QT_QPA_PLATFORM chooses the platform.
std::optional<std::string> no_display_message(int argc, char* argv[]);
