#include "korvel/application.h"

#include "korvel/mainwindow.h"
#include "korvel/qtpath.h"
#include "zav/system/filesizelimit.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef KORVEL_SCRIPT_TEMPLATE
#define KORVEL_SCRIPT_TEMPLATE "../share/korvel/conv.bat"
#endif

void setup_application() {
    zav::fail_writes_past_file_size_limit();
    QApplication::setApplicationName(MainWindow::APPLICATION_TITLE);
#ifdef _WIN32
    // A converter script in a folder of the user's own finds zavsplit.exe in the program folder,
    // as an installed zavsplit is on the PATH elsewhere.
    const QString path = QDir::toNativeSeparators(QApplication::applicationDirPath()) + ";" +
                         qEnvironmentVariable("PATH");
    SetEnvironmentVariableW(L"PATH", reinterpret_cast<const wchar_t*>(path.utf16()));
#endif
}

WorkFolder work_folder_of_this_program() {
    const std::filesystem::path programdir = pathfromqt(QApplication::applicationDirPath());
    const auto environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    return findworkfolder(programdir, (programdir / KORVEL_SCRIPT_TEMPLATE).lexically_normal(),
                          environment);
}
