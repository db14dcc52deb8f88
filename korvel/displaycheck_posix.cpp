/*
 * Decides from the arguments and environment alone, before any window is tried, whether to explain
 * a missing display. A platform chosen for Qt or either display variable silences the message;
 * whether that display answers is not tested.
 */
#include "korvel/displaycheck.h"

#include <cstdlib>
#include <string_view>

namespace {

bool isset(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty DISPLAY still brings the message.
    return value != nullptr && *value != '\0';
}

} // namespace

std::optional<std::string> no_display_message(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform" ||
            argument.starts_with("-platform=") || argument.starts_with("--platform=")) {
            return std::nullopt;
        }
    }
    if (isset("QT_QPA_PLATFORM") || isset("DISPLAY") || isset("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return "korvel: korvel is a window and needs a desktop, and this session has none (neither "
           "DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Start it from a desktop, or without one through a virtual display:\n"
           "    xvfb-run korvel        (xvfb-run is in the package xvfb)\n"
           "zavconv does the same from the command line: zavconv --help\n";
}
