// Names compared whatever the case of their Latin letters, as Windows and FAT compare them.
#pragma once

#include <filesystem>
#include <string>

namespace zav {

// text with its Latin capitals made small; every other byte as it stands.
std::string asciilower(std::string text);

// A file's extension in small letters, with its dot (".wav"); empty where it has none.
std::string extensionof(const std::filesystem::path& file);

} // namespace zav
