#include "korvel/scripthandover.h"

#include "korvel/qtpath.h"

#include "korvel/scriptrun.h"
#include "korvel/workfolder.h"
#include "zav/format/geometry.h"
#include "zav/system/binaryfile.h"

#include <QDir>

#include <string>

ScriptHandOver::ScriptHandOver(std::filesystem::path workdir, Until until, QObject* parent)
    : QObject(parent), workdir_(std::move(workdir)), until_(until),
      output_(QDir::tempPath() + "/korvel-converter-XXXXXX.log") {
    poll_.setInterval(POLL_MILLISECONDS);
    connect(&poll_, &QTimer::timeout, this, &ScriptHandOver::check);
}

ScriptHandOver::~ScriptHandOver() = default;

std::optional<ScriptHandOver::Outcome> ScriptHandOver::start() {
    if (!zav::fileexists(workdir_ / CONVERTER_SCRIPT)) {
        return Outcome::NotFound;
    }
    if (!output_.open()) {
        return Outcome::NotStarted;
    }
    // The run outlives this object and the window; its output goes to a file instead of a pipe
    // that would break when korvel closes.
    std::string error;
    run_ = ScriptRun::start(workdir_, CONVERTER_SCRIPT, pathfromqt(output_.fileName()), error);
    if (!run_) {
        return Outcome::NotStarted;
    }
    poll_.start();
    return std::nullopt;
}

void ScriptHandOver::check() {
    // Whether the run has ended is asked first: a run that removed the file and ended in between
    // has converted.
    const bool ended = run_->ended();
    if (!zav::fileexists(workdir_ / zav::TRANSFER_NAME)) {
        if (ended || until_ == Until::TransferGone) {
            poll_.stop();
            emit finished(Outcome::Converted, {});
        } else if (!gone_) {
            gone_ = true;
            sincegone_.start();
            emit transfergone();
        } else if (!lingered_ && sincegone_.elapsed() >= LINGER_MILLISECONDS) {
            lingered_ = true;
            emit lingering();
        }
    } else if (ended) {
        poll_.stop();
        output_.seek(0);
        emit finished(Outcome::Failed, QString::fromLocal8Bit(output_.readAll()));
    }
}
