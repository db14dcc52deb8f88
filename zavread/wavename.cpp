/*
 * Makes a wave's file name from a track name in a fixed order: forbidden bytes are replaced, the
 * ends trimmed, an empty result swapped for the fallback, a device name marked, and the extension
 * added last.
 */
#include "zavread/wavename.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace zavread {

namespace {

constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE = 0x7F;
constexpr std::string_view FORBIDDEN = "<>:\"/\\|?*";
constexpr std::array<std::string_view, 4> DEVICES = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> NUMBERED_DEVICES = {"COM", "LPT"};

bool isdevice(const std::string& name) {
    // Only the part before the first dot counts, in upper or lower case: "nul" and "Com1" match,
    // "com0" and "com10" do not.
    std::string upper = name.substr(0, name.find('.'));
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (std::find(DEVICES.begin(), DEVICES.end(), upper) != DEVICES.end()) {
        return true;
    }
    constexpr std::size_t NUMBERED_LENGTH = 4;
    return upper.size() == NUMBERED_LENGTH &&
           std::find(NUMBERED_DEVICES.begin(), NUMBERED_DEVICES.end(),
                     std::string_view(upper).substr(0, 3)) != NUMBERED_DEVICES.end() &&
           upper[3] >= '1' && upper[3] <= '9';
}

} // namespace

std::string wavename(const std::string& trackname) {
    std::string name;
    for (const char c : trackname) {
        // Plain char may be signed, and then the bytes of UTF-8 letters beyond ASCII would be
        // negative, fall below FIRST_PRINTABLE and turn into "_".
        const auto code = static_cast<unsigned char>(c);
        const bool forbidden =
            code < FIRST_PRINTABLE || code == DELETE || FORBIDDEN.find(c) != std::string_view::npos;
        name += forbidden ? '_' : c;
    }
    // A name of spaces alone gives npos here, which erases all of it.
    name.erase(0, name.find_first_not_of(' '));
    const std::size_t kept = name.find_last_not_of(". ");
    name.erase(kept == std::string::npos ? 0 : kept + 1);
    if (name.empty()) {
        return FALLBACK_WAVE_NAME;
    }
    if (isdevice(name)) {
        name += '_';
    }
    return name + ".wav";
}

} // namespace zavread
