// The error every file operation raises: what was done, to which file, and the reason (the
// system's words, or a phrase of the library's), as a message: "Cannot open song.wav: No such
// file or directory".
#pragma once

#include "zav/system/message.h"

#include <filesystem>
#include <string>

namespace zav {

class IoError : public MessageError {
public:
    // action is the message naming what was done (Say::CannotOpen, Say::CannotWrite...); reason
    // the system's text.
    IoError(Say action, const std::filesystem::path& file, const std::string& reason);
    // The same with a reason of the library's own (Say::FileEndedEarly...).
    IoError(Say action, const std::filesystem::path& file, Say reason);
    // The same with a reason taken from another error.
    IoError(Say action, const std::filesystem::path& file, Argument reason);
    // A message of its own about file.
    IoError(Message message, std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    const Argument& reason() const { return message().arguments.at(1); }

private:
    std::filesystem::path file_;
};

// Renders a path for messages, in UTF-8 where the platform allows, with the platform's own
// separators.
std::string displaypath(const std::filesystem::path& file);

} // namespace zav
