/*
 * Picks the folder to work in and readies it. findworkfolder prefers the program's own folder;
 * failing that it asks userfolder for a per-user one, creates it and puts a script there unless
 * one exists. Failures to find, create or copy come back as text in the result, so a caller must
 * look at problem before using path.
 */
#include "korvel/workfolder.h"

#include "korvel/librarytexts.h"
#include "zav/system/binaryfile.h"
#include "zav/system/ioerror.h"
#include "zav/system/uniquefile.h"

#include <QCoreApplication>

#include <system_error>

namespace {

constexpr const char* FOLDER_NAME = "korvel";

// action is looked up at run time, so the call must mark its text with QT_TRANSLATE_NOOP for the
// translation tools to find it.
QString cannot(const char* action, const std::filesystem::path& file, const std::string& reason) {
    return QCoreApplication::translate("WorkFolder", action)
        .arg(QString::fromStdString(zav::displaypath(file)), QString::fromStdString(reason));
}

} // namespace

QString nouserfolder() {
    return QCoreApplication::translate(
        "WorkFolder",
        "Cannot find a work folder: neither XDG_DATA_HOME nor HOME names an absolute folder");
}

std::optional<std::filesystem::path> userfolder(const EnvironmentReader& environment) {
    // As the XDG base directories say, a relative XDG_DATA_HOME is to be ignored; a relative or
    // missing HOME would put the folder under whatever the current folder happens to be.
    for (const DataHome& home : datahomes()) {
        const auto value = environment(home.variable);
        // An empty value is not absolute either, so the search passes to the next variable.
        if (value && std::filesystem::path(*value).is_absolute()) {
            std::filesystem::path folder(*value);
            // With HOME=/home/u this gives /home/u/.local/share/korvel; an empty below puts korvel
            // directly in the variable's folder.
            if (*home.below != '\0') {
                folder /= home.below;
            }
            return folder / FOLDER_NAME;
        }
    }
    return std::nullopt;
}

WorkFolder findworkfolder(const std::filesystem::path& programdir,
                          const std::filesystem::path& scripttemplate,
                          const EnvironmentReader& environment) {
    // Both must hold: a writable folder without the script falls through to the per-user one.
    if (zav::canwritein(programdir) && zav::fileexists(programdir / CONVERTER_SCRIPT)) {
        return {programdir, std::nullopt};
    }
    const std::optional<std::filesystem::path> found = userfolder(environment);
    if (!found) {
        return {{}, nouserfolder()};
    }
    const std::filesystem::path& folder = *found;
    std::error_code error;
    // A folder that exists already is no error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return {
            folder,
            said(zav::IoError(zav::Say::CannotCreateFolder, folder, error.message()).message())};
    }
    const std::filesystem::path script = folder / CONVERTER_SCRIPT;
    if (zav::fileexists(script)) {
        return {folder, std::nullopt};
    }
    if (!zav::fileexists(scripttemplate)) {
        return {folder, QCoreApplication::translate("WorkFolder",
                                                    "Cannot copy the converter script %1: it is "
                                                    "missing from the installation")
                            .arg(QString::fromStdString(zav::displaypath(scripttemplate)))};
    }
    std::filesystem::copy_file(scripttemplate, script, error);
    if (error) {
        return {folder, cannot(QT_TRANSLATE_NOOP("WorkFolder",
                                                 "Cannot copy the converter script to %1: %2"),
                               script, error.message())};
    }
    // The copy takes over the template's permissions, which may be read-only, and the user must be
    // able to edit it. A failure here is not reported.
    std::filesystem::permissions(script, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
    return {folder, std::nullopt};
}
