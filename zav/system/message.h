// What the library tells a person, as a value: which message (an id) and its arguments (numbers,
// times, files, the system's reasons), made where it happens with no words in it. The command
// lines say it in English with english(); the window says it in its own language. The English
// of every message stands in one place, messagetexts.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zav {

enum class Say : std::uint16_t {
#define ZAV_MESSAGE(id, one, other) id,
#include "zav/system/messagetexts.h"
#undef ZAV_MESSAGE
};

// How many messages there are: the ids run from 0 to one below.
constexpr std::size_t MESSAGE_COUNT = 0
#define ZAV_MESSAGE(id, one, other) +1
#include "zav/system/messagetexts.h"
#undef ZAV_MESSAGE
    ;

// A number of things, which chooses between a message's forms ("1 disk", "2 disks").
struct Count {
    long long value;
};
// A whole number as it stands: a rate, a size in bytes.
struct Number {
    long long value;
};
// A number with a fixed count of decimals, with its sign always written where signed is set
// ("+18.1" dB, "0.52" %).
struct Decimal {
    double value;
    int places;
    bool signed_ = false;
};
// Words that are no message of the library's: a time text, a track name, the system's reason.
struct Text {
    std::string value;
};
// A file or folder, written as the platform writes paths.
struct File {
    std::filesystem::path value;
};
// The channels of a recording: "mono", "stereo", "6-channel".
struct Channels {
    int value;
};
// A message of its own without arguments, inside another (a reason the library gives).
struct Phrase {
    Say value;
};

struct Message;
// Whole messages inside another, said in turn with "; " between them: the gaps of a set.
struct Messages {
    std::vector<Message> value;
};

using Argument = std::variant<Count, Number, Decimal, Text, File, Channels, Phrase, Messages>;

struct Message {
    Say id;
    std::vector<Argument> arguments{};
};

// The message's English template: %1, %2... stand for its arguments, in order; other for the
// form a count other than one takes (where it has one, else the same).
struct EnglishTemplate {
    const char* one;
    const char* other;
};
EnglishTemplate englishtemplate(Say id);

// The message in English, as the command lines print it.
std::string english(const Message& message);

// Each of the messages in English.
std::vector<std::string> english(const std::vector<Message>& messages);

// The argument in English: numbers as C writes them, a file as the platform writes paths.
std::string english(const Argument& argument);

// A failure the library tells a person of: its message, and the same in English as what().
class MessageError : public std::runtime_error {
public:
    explicit MessageError(Message message);
    const Message& message() const { return message_; }

private:
    Message message_;
};

} // namespace zav
