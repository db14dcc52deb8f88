// A percentage on standard error while a long step runs on a terminal, gone when it ends.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace zav {

class ProgressLine {
public:
    // Shows "<label>: N%" on err when wanted and standard error is a terminal.
    ProgressLine(bool wanted, std::ostream& err, std::string label);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    // Takes percentages; empty when nothing is shown.
    std::function<void(int)> report;

private:
    std::ostream& err_;
    std::string label_;
    bool shown_ = false;
};

} // namespace zav
