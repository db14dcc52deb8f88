#include "converter.h"

#include "geometry.h"

#include <system_error>

namespace {
constexpr int START_TIMEOUT_MILLISECONDS = 10000;

bool fileexists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}
} // namespace

Converter::Converter(std::filesystem::path programdir, QObject* parent)
    : QObject(parent), programdir_(std::move(programdir)) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    poll_.setInterval(POLL_MILLISECONDS);
    connect(&poll_, &QTimer::timeout, this, &Converter::check);
}

void Converter::start() {
    if (!fileexists(programdir_ / SCRIPT_NAME)) {
        emit finished(Outcome::NotFound, {});
        return;
    }
    process_.setWorkingDirectory(QString::fromStdU16String(programdir_.u16string()));
#ifdef _WIN32
    process_.start(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), SCRIPT_NAME});
#else
    process_.start(QStringLiteral("/bin/sh"), {SCRIPT_NAME});
#endif
    if (!process_.waitForStarted(START_TIMEOUT_MILLISECONDS)) {
        emit finished(Outcome::NotStarted, process_.errorString());
        return;
    }
    poll_.start();
}

void Converter::check() {
    const bool ended = process_.state() == QProcess::NotRunning;
    if (!fileexists(programdir_ / zav::TRANSFER_NAME)) {
        poll_.stop();
        emit finished(Outcome::Converted, {});
    } else if (ended) {
        poll_.stop();
        emit finished(Outcome::Failed, QString::fromLocal8Bit(process_.readAll()));
    }
}
