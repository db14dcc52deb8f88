/*
 * Prepares the process and then finds its work folder, both from the folder of the executable, so
 * a QApplication must exist before either function is called.
 */
#include "korvel/application.h"

#include "korvel/mainwindow.h"
#include "korvel/programpath.h"
#include "korvel/qtpath.h"
#include "zav/system/filesizelimit.h"

#include <QApplication>

#include <cstdlib>

#ifndef KORVEL_SCRIPT_TEMPLATE
#define KORVEL_SCRIPT_TEMPLATE "../share/korvel/conv.bat"
#endif

void setup_application() {
    zav::fail_writes_past_file_size_limit();
    QApplication::setApplicationName(MainWindow::APPLICATION_TITLE);
    put_program_folder_on_path(QApplication::applicationDirPath());
}

WorkFolder work_folder_of_this_program() {
    const std::filesystem::path programdir = pathfromqt(QApplication::applicationDirPath());
    const auto environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    // A relative template is resolved against the program folder: /opt/k/bin gives
    // /opt/k/share/korvel/conv.bat. An absolute one replaces it.
    return findworkfolder(programdir, (programdir / KORVEL_SCRIPT_TEMPLATE).lexically_normal(),
                          environment);
}
