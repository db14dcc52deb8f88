/*
 * Rewrites one line in place by starting each percentage with a carriage return; the destructor
 * blanks that line if anything was written.
 */
#include "zav/cli/progressline.h"

#include "zav/cli/console.h"

#include <cstdio>

namespace zav {

namespace {
constexpr std::size_t PERCENT_WIDTH = 6; // ": 100%"
} // namespace

ProgressLine::ProgressLine(bool wanted, std::ostream& err, std::string label)
    : err_(err), label_(std::move(label)) {
    if (wanted && isterminal(stderr)) {
        // The callback holds this, so it must not be called after the object is gone.
        report = [this](int percent) {
            err_ << "\r" << label_ << ": " << percent << "%" << std::flush;
            shown_ = true;
        };
    }
}

ProgressLine::~ProgressLine() {
    if (shown_) {
        err_ << "\r" << std::string(label_.size() + PERCENT_WIDTH, ' ') << "\r" << std::flush;
    }
}

} // namespace zav
