#include "application.h"

#include "filesizelimit.h"
#include "window.h"

#include <QApplication>

void setupapplication() {
    zav::failwritespastfilesizelimit();
    QApplication::setApplicationName(ConverterWindow::APPLICATION_TITLE);
}
