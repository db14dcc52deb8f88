// Fuzz target: a cue sheet's bytes in any encoding, to text and to tracks. The text is always
// UTF-8; a sheet is read or refused, never more.
#include "zav/format/cuesheet.h"
#include "zav/format/headertext.h"
#include "zav/format/textencoding.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        zav::textasutf8(std::string(reinterpret_cast<const char*>(data), size));
    for (std::size_t pos = 0; pos < text.size();) {
        const zav::Utf8Character character = zav::readutf8(text, pos);
        if (!character.valid) {
            std::abort(); // the text must be UTF-8, whatever came in
        }
        pos += character.length;
    }
    try {
        const zav::CueSheet sheet = zav::parsecuesheet(text, "fuzz.cue", "folder");
        if (sheet.tracks.empty()) {
            std::abort(); // a sheet with no track is refused
        }
    } catch (const zav::CueError&) {
    }
    return 0;
}
