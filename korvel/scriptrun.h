// One run of the user's converter script as the system sees it: the script and every process it
// starts, which together make up the run. What starting and watching such a run takes differs
// between platforms; this is all korvel needs of it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class ScriptRun {
public:
    virtual ~ScriptRun() = default;

    // Whether every process of the run has ended. A process that deliberately leaves the run
    // (a new session, say) is the script's own affair.
    virtual bool ended() = 0;

    // Starts script in folder with no arguments, its standard input empty and its output
    // appended to log; nothing, with the reason in error, when it cannot be started.
    static std::unique_ptr<ScriptRun> start(const std::filesystem::path& folder,
                                            const std::filesystem::path& script,
                                            const std::filesystem::path& log, std::string& error);
};
