// korvel: the window that turns a wave into ZAV disks through the converter script.
#include "application.h"
#include "window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    setupapplication();
    const std::filesystem::path programdir = pathfromqt(QApplication::applicationDirPath());
    ConverterWindow window(programdir);
    window.show();
    return QApplication::exec();
}
