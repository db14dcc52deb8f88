// Where korvel writes the transfer file and runs the converter script: its own folder when that
// is writable and holds the script (the build tree, a copied folder), else a folder of the user's
// own with a copy of the installed script, which the user may edit and korvel never overwrites.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct WorkFolder {
    std::filesystem::path path;     // empty when there is none
    std::optional<QString> problem; // why the folder cannot serve, for the error box
};

// The converter script korvel hands each transfer file to, in the work folder.
constexpr const char* CONVERTER_SCRIPT = "conv.bat";

// Why there is no work folder at all, in the window's language.
QString nouserfolder();

// Reads an environment variable; nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// A variable that may name the folder under which the per-user folder lies, and the path from it.
struct DataHome {
    const char* variable;
    const char* below;
};

// The data homes in the order they are tried (workfolder_posix.cpp, workfolder_windows.cpp):
// $XDG_DATA_HOME, then $HOME/.local/share; on Windows %LOCALAPPDATA% before them.
std::vector<DataHome> datahomes();

// The per-user folder: korvel in the first data home that names an absolute folder
// (%LOCALAPPDATA%\korvel, $XDG_DATA_HOME/korvel, ~/.local/share/korvel); nothing when none does.
std::optional<std::filesystem::path> userfolder(const EnvironmentReader& environment);

// programdir is the folder of the korvel program; scripttemplate the installed conv.bat that a
// new per-user folder gets a copy of.
WorkFolder findworkfolder(const std::filesystem::path& programdir,
                          const std::filesystem::path& scripttemplate,
                          const EnvironmentReader& environment);
