#include "korvel/scripthandover.h"

#include "korvel/qtpath.h"

#include "korvel/scriptrun.h"
#include "zav/format/geometry.h"
#include "zav/system/binaryfile.h"

#include <QDir>

#include <string>

ScriptHandOver::ScriptHandOver(std::filesystem::path workdir, QObject* parent)
    : QObject(parent), workdir_(std::move(workdir)),
      output_(QDir::tempPath() + "/korvel-converter-XXXXXX.log") {
    poll_.setInterval(POLL_MILLISECONDS);
    connect(&poll_, &QTimer::timeout, this, &ScriptHandOver::check);
}

ScriptHandOver::~ScriptHandOver() = default;

void ScriptHandOver::start() {
    if (!zav::fileexists(workdir_ / SCRIPT_NAME)) {
        emit finished(Outcome::NotFound, {});
        return;
    }
    if (!output_.open()) {
        emit finished(Outcome::NotStarted, output_.errorString());
        return;
    }
    // The run outlives this object and the window; its output goes to a file instead of a pipe
    // that would break when korvel closes.
    std::string error;
    run_ = ScriptRun::start(workdir_, SCRIPT_NAME, pathfromqt(output_.fileName()), error);
    if (!run_) {
        emit finished(Outcome::NotStarted, QString::fromStdString(error));
        return;
    }
    poll_.start();
}

void ScriptHandOver::check() {
    const bool ended = run_->ended();
    if (!zav::fileexists(workdir_ / zav::TRANSFER_NAME)) {
        poll_.stop();
        emit finished(Outcome::Converted, {});
    } else if (ended) {
        poll_.stop();
        output_.seek(0);
        emit finished(Outcome::Failed, QString::fromLocal8Bit(output_.readAll()));
    }
}
