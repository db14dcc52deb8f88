// Where korvel writes the transfer file and runs the converter script: its own folder when that
// is writable and holds the script (the build tree, a copied folder), else a folder of the user's
// own with a copy of the installed script, which the user may edit and korvel never overwrites.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct WorkFolder {
    std::filesystem::path path;         // empty when there is none
    std::optional<std::string> problem; // why the folder cannot serve, for the error box
};

constexpr const char* NO_USER_FOLDER =
    "Cannot find a work folder: neither XDG_DATA_HOME nor HOME names an absolute folder";

// Reads an environment variable; nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// The per-user folder: $XDG_DATA_HOME/korvel, by default ~/.local/share/korvel; nothing when
// neither names an absolute folder.
std::optional<std::filesystem::path> userfolder(const EnvironmentReader& environment);

// programdir is the folder of the korvel program; scripttemplate the installed conv.bat that a
// new per-user folder gets a copy of.
WorkFolder findworkfolder(const std::filesystem::path& programdir,
                          const std::filesystem::path& scripttemplate,
                          const EnvironmentReader& environment);
