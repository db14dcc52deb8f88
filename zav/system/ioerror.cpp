#include "zav/system/ioerror.h"

namespace zav {

IoError::IoError(const std::string& action, const std::filesystem::path& file,
                 const std::string& reason)
    : std::runtime_error("Cannot " + action + " " + displaypath(file) + ": " + reason), file_(file),
      reason_(reason) {}

std::string displaypath(const std::filesystem::path& file) {
    // On Windows a person reads paths with backslashes throughout, also where a folder came
    // from Qt or an argument with forward slashes.
    const std::u8string text = std::filesystem::path(file).make_preferred().u8string();
    return {text.begin(), text.end()};
}

} // namespace zav
