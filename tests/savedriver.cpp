// Drives the korvel window once, set up exactly as the program sets itself up: picks the wave,
// saves the first disk, answers any error box, and prints the box's text and the message list.
//   korvel_savedriver PROGRAM_FOLDER WAVE
#include "application.h"
#include "window.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvel_savedriver PROGRAM_FOLDER WAVE\n");
        return 2;
    }
    QApplication application(argc, argv);
    setupapplication();
    ConverterWindow form(argv[1]);
    const QString wave = QString::fromLocal8Bit(argv[2]);
    form.setfilepicker([&](QWidget*, const QString&, const QString&, QString*) { return wave; });
    form.show();

    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("error box: %s\n", qPrintable(box->text()));
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    form.findChild<QPushButton*>("browseButton")->click();
    form.findChild<QPushButton*>("saveButton")->click();
    auto* list = form.findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i) {
        std::printf("%s\n", qPrintable(list->item(i)->text()));
    }
    return 0;
}
