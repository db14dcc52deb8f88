/*
 * Runs the converter script as a detached process and judges it by the transfer file, not by an
 * exit code. start() launches it and sets a timer going; each tick check() looks at the file and
 * the process, and stops the timer before reporting through finished(). Early failures are emitted
 * inside start(), so receivers must be connected before it is called.
 */
#include "converter.h"

#include "binaryfile.h"
#include "geometry.h"

#include <QDir>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace {

// A pidfd keeps naming the same process even if its number is reused; -1 sends runended() to the
// plain pid.
int openprocesshandle(qint64 pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    return -1;
#endif
}

} // namespace

Converter::Converter(std::filesystem::path programdir, QObject* parent)
    : QObject(parent), programdir_(std::move(programdir)),
      output_(QDir::tempPath() + "/korvel-converter-XXXXXX.log") {
    poll_.setInterval(POLL_MILLISECONDS);
    connect(&poll_, &QTimer::timeout, this, &Converter::check);
}

Converter::~Converter() {
    if (pidfd_ >= 0) {
        ::close(pidfd_);
    }
}

void Converter::start() {
    if (!zav::fileexists(programdir_ / SCRIPT_NAME)) {
        emit finished(Outcome::NotFound, {});
        return;
    }
    if (!output_.open()) {
        emit finished(Outcome::NotStarted, output_.errorString());
        return;
    }
    // Started detached, so that the run outlives this object and the window; its output goes to
    // a file instead of a pipe that would break when korvel closes.
    QProcess launcher;
    launcher.setWorkingDirectory(QString::fromStdU16String(programdir_.u16string()));
#ifdef _WIN32
    launcher.setProgram(QStringLiteral("cmd.exe"));
    launcher.setArguments({QStringLiteral("/c"), SCRIPT_NAME});
#else
    launcher.setProgram(QStringLiteral("/bin/sh"));
    launcher.setArguments({SCRIPT_NAME});
#endif
    launcher.setStandardInputFile(QProcess::nullDevice());
    launcher.setStandardOutputFile(output_.fileName(), QIODevice::Append);
    launcher.setStandardErrorFile(output_.fileName(), QIODevice::Append);
    if (!launcher.startDetached(&pid_)) {
        emit finished(Outcome::NotStarted, launcher.errorString());
        return;
    }
    pidfd_ = openprocesshandle(pid_);
    poll_.start();
}

bool Converter::runended() const {
    if (pidfd_ >= 0) {
        // A pidfd becomes readable when its process ends; the zero timeout keeps the window from
        // waiting.
        pollfd handle{pidfd_, POLLIN, 0};
        return ::poll(&handle, 1, 0) > 0;
    }
    return ::kill(static_cast<pid_t>(pid_), 0) != 0 && errno == ESRCH;
}

void Converter::check() {
    // Sampled before the file: a script that removes the file and exits between the two tests
    // would otherwise count as failed.
    const bool ended = runended();
    if (!zav::fileexists(programdir_ / zav::TRANSFER_NAME)) {
        poll_.stop();
        emit finished(Outcome::Converted, {});
    } else if (ended) {
        poll_.stop();
        output_.seek(0);
        emit finished(Outcome::Failed, QString::fromLocal8Bit(output_.readAll()));
    }
}
