#include "zav/system/ioerror.h"

namespace zav {

IoError::IoError(Say action, const std::filesystem::path& file, Argument reason)
    : MessageError(Message{action, {File{file}, std::move(reason)}}), file_(file) {}

IoError::IoError(Message message, std::filesystem::path file)
    : MessageError(std::move(message)), file_(std::move(file)) {}

IoError::IoError(Say action, const std::filesystem::path& file, const std::string& reason)
    : IoError(action, file, Argument{Text{reason}}) {}

IoError::IoError(Say action, const std::filesystem::path& file, Say reason)
    : IoError(action, file, Argument{Phrase{reason}}) {}

std::string displaypath(const std::filesystem::path& file) {
    // On Windows a person reads paths with backslashes throughout, also where a folder came
    // from Qt or an argument with forward slashes.
    const std::u8string text = std::filesystem::path(file).make_preferred().u8string();
    return {text.begin(), text.end()};
}

} // namespace zav
