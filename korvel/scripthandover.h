// One hand-over of a transfer file to the converter script "conv.bat" in the work folder: start a
// run of it and watch the transfer file until the script has removed it, or this run (the script
// and every process it started) has ended without doing so. The script is the user's own and runs
// on its own: korvel never stops it, not even on closing.
#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>

#include <filesystem>
#include <memory>

class ScriptRun;

class ScriptHandOver : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Converted, NotFound, NotStarted, Failed };

    static constexpr const char* SCRIPT_NAME = "conv.bat";
    static constexpr int POLL_MILLISECONDS = 25;

    explicit ScriptHandOver(std::filesystem::path workdir, QObject* parent = nullptr);
    ~ScriptHandOver() override;
    ScriptHandOver(const ScriptHandOver&) = delete;
    ScriptHandOver& operator=(const ScriptHandOver&) = delete;

    // Starts one run of the script. The outcome arrives through finished(), at once when the
    // script is missing or cannot be started.
    void start();
    bool waiting() const { return poll_.isActive(); }

signals:
    // output holds what the script printed, for a run that failed.
    void finished(ScriptHandOver::Outcome outcome, const QString& output);

private:
    void check();

    std::filesystem::path workdir_;
    QTemporaryFile output_;
    std::unique_ptr<ScriptRun> run_;
    QTimer poll_;
};
