// korvel: the window that turns a wave into ZAV disks through the converter script.
#include "window.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(TForm1::APPLICATION_TITLE);
#ifdef _WIN32
    const std::filesystem::path programdir(QApplication::applicationDirPath().toStdWString());
#else
    const std::filesystem::path programdir(
        QFile::encodeName(QApplication::applicationDirPath()).toStdString());
#endif
    TForm1 Form1(programdir);
    Form1.show();
    return QApplication::exec();
}
