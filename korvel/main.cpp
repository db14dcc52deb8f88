// korvel: the window that turns a recording into ZAV disks through the converter script.
#include "korvel/application.h"
#include "korvel/displaycheck.h"
#include "korvel/language.h"
#include "korvel/mainwindow.h"
#include "korvel/startoptions.h"
#include "zav/system/interruptcleanup.h"
#include "zav/system/librarysearch.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <iostream>

namespace {

int run(int argc, char* argv[]) {
    zav::safe_library_search(); // before Qt loads its plugins
    // The imported wave of an open recording (up to 2 GiB) goes with the window, however it ends.
    zav::remove_temporaries_on_interrupt();
    QApplication application(argc, argv);
    const StartArguments given = start_arguments(QApplication::arguments());
    speak(given.language.value_or(userlanguage()));
    setup_application();
    const WorkFolder work = work_folder_of_this_program();
    MainWindow window(work.path);
    window.show();
    // A recording handed over (Open with, a drop on the program's icon) opens as Browse would.
    window.openrecordings(given.files, given.unknown);
    if (work.problem) {
        QMessageBox::critical(&window, MainWindow::APPLICATION_TITLE, *work.problem);
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = answer_info_options(argc, argv, std::cout)) {
        return *answered;
    }
    if (const std::optional<std::string> message = no_display_message(argc, argv)) {
        std::cerr << *message;
        return 1;
    }
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "korvel: " << error.what() << std::endl;
        return 1;
    }
}
