// The hand-over to the converter script "conv.bat" in the program folder: start it there and
// watch the transfer file until the script has removed it, or has ended without doing so.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <filesystem>

class Converter : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Converted, NotFound, NotStarted, Failed };

    static constexpr const char* SCRIPT_NAME = "conv.bat";
    static constexpr int POLL_MILLISECONDS = 25;

    Converter(std::filesystem::path programdir, QObject* parent = nullptr);

    // Starts the script. The outcome arrives through finished(), at once when the script is
    // missing or cannot be started.
    void start();
    bool running() const { return poll_.isActive(); }

signals:
    // output holds what the script printed, for a script that failed.
    void finished(Converter::Outcome outcome, const QString& output);

private:
    void check();

    std::filesystem::path programdir_;
    QProcess process_;
    QTimer poll_;
};
