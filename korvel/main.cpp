// korvel: the window that turns a recording into ZAV disks through the converter script.
#include "application.h"
#include "window.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    setupapplication();
    const WorkFolder work = workfolderofthisprogram();
    ConverterWindow window(work.path);
    window.show();
    if (work.problem) {
        QMessageBox::critical(&window, ConverterWindow::APPLICATION_TITLE,
                              QString::fromStdString(*work.problem));
    }
    return QApplication::exec();
}
