// One hand-over of a transfer file to the converter script "conv.bat" in the work folder: start a
// run of it and watch the transfer file until the script has removed it, or this run (the script
// and every process it started) has ended without doing so. The script is the user's own and runs
// on its own: korvel never stops it, not even on closing.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>

class ScriptRun;

class ScriptHandOver : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Converted, NotFound, NotStarted, Failed };
    // When the hand-over is done: as soon as the transfer file is gone, or only once the run
    // that removed it has ended too, so that the next run cannot meet it.
    enum class Until { TransferGone, RunEnded };

    static constexpr int POLL_MILLISECONDS = 25;
    // How long a run may go on after removing the transfer file before the wait is worth a word.
    static constexpr int LINGER_MILLISECONDS = 1000;

    ScriptHandOver(std::filesystem::path workdir, Until until, QObject* parent = nullptr);
    ~ScriptHandOver() override;
    ScriptHandOver(const ScriptHandOver&) = delete;
    ScriptHandOver& operator=(const ScriptHandOver&) = delete;

    // Starts one run of the script: nothing when it runs (its outcome arrives through
    // finished()), the outcome itself when there is nothing to wait for (NotFound, NotStarted).
    std::optional<Outcome> start();

signals:
    // output holds what the script printed, for a run that failed.
    void finished(ScriptHandOver::Outcome outcome, const QString& output);
    // The transfer file is gone and the run goes on; finished() follows when it has ended.
    void transfergone();
    // The run still goes on LINGER_MILLISECONDS after that.
    void lingering();

private:
    void check();

    std::filesystem::path workdir_;
    Until until_;
    bool gone_ = false;
    bool lingered_ = false;
    QElapsedTimer sincegone_;
    QTemporaryFile output_;
    std::unique_ptr<ScriptRun> run_;
    QTimer poll_;
};
