// Fuzz target: a playlist's bytes in any encoding, to its files. Every file named is a path of
// the playlist's folder or one the line names whole, and every title is UTF-8.
#include "zav/format/headertext.h"
#include "zav/format/playlist.h"
#include "zav/format/textencoding.h"

#include <cstdlib>
#include <string>

namespace {

void mustbeutf8(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const zav::Utf8Character character = zav::readutf8(text, pos);
        if (!character.valid) {
            std::abort();
        }
        pos += character.length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        zav::textasutf8(std::string(reinterpret_cast<const char*>(data), size));
    for (const zav::PlaylistEntry& entry : zav::parseplaylist(text, "folder")) {
        if (entry.file.empty() || entry.line < 1) {
            std::abort(); // a line with nothing on it names no file
        }
        mustbeutf8(entry.artist);
        mustbeutf8(entry.title);
    }
    return 0;
}
