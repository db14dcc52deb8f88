#include "korvel/application.h"

#include "korvel/mainwindow.h"
#include "zav/filesizelimit.h"

#include <QApplication>

#include <cstdlib>

#ifndef KORVEL_SCRIPT_TEMPLATE
#define KORVEL_SCRIPT_TEMPLATE "../share/korvel/conv.bat"
#endif

void setupapplication() {
    zav::failwritespastfilesizelimit();
    QApplication::setApplicationName(MainWindow::APPLICATION_TITLE);
}

WorkFolder workfolderofthisprogram() {
    const std::filesystem::path programdir = pathfromqt(QApplication::applicationDirPath());
    const auto environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    return findworkfolder(programdir, (programdir / KORVEL_SCRIPT_TEMPLATE).lexically_normal(),
                          environment);
}
