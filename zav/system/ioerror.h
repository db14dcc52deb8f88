// The error every file operation raises: what was done, to which file, and the system's reason.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zav {

class IoError : public std::runtime_error {
public:
    // action is a verb phrase such as "open" or "write"; reason is the system's text.
    IoError(const std::string& action, const std::filesystem::path& file,
            const std::string& reason);
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::string reason_;
};

// Renders a path for messages, in UTF-8 where the platform allows, with the platform's own
// separators.
std::string displaypath(const std::filesystem::path& file);

} // namespace zav
