#include "workfolder.h"

#include "binaryfile.h"
#include "converter.h"

#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* FOLDER_NAME = "korvel";
constexpr const char* DEFAULT_DATA_HOME = ".local/share";

bool writable(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

std::string cannot(const std::string& action, const std::filesystem::path& file,
                   const std::string& reason) {
    return zav::IoError(action, file, reason).what();
}

} // namespace

std::filesystem::path userfolder(const EnvironmentReader& environment) {
    // As the XDG base directories say, a relative XDG_DATA_HOME is to be ignored.
    if (const auto datahome = environment("XDG_DATA_HOME");
        datahome && std::filesystem::path(*datahome).is_absolute()) {
        return std::filesystem::path(*datahome) / FOLDER_NAME;
    }
    const std::filesystem::path home = environment("HOME").value_or("");
    return home / DEFAULT_DATA_HOME / FOLDER_NAME;
}

WorkFolder findworkfolder(const std::filesystem::path& programdir,
                          const std::filesystem::path& scripttemplate,
                          const EnvironmentReader& environment) {
    if (writable(programdir) && zav::fileexists(programdir / Converter::SCRIPT_NAME)) {
        return {programdir, std::nullopt};
    }
    const std::filesystem::path folder = userfolder(environment);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {folder, cannot("create folder", folder, error.message())};
    }
    const std::filesystem::path script = folder / Converter::SCRIPT_NAME;
    if (zav::fileexists(script)) {
        return {folder, std::nullopt};
    }
    if (!zav::fileexists(scripttemplate)) {
        return {folder, cannot("copy the converter script", scripttemplate,
                               "it is missing from the installation")};
    }
    std::filesystem::copy_file(scripttemplate, script, error);
    if (error) {
        return {folder, cannot("copy the converter script to", script, error.message())};
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
    return {folder, std::nullopt};
}
