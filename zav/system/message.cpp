/*
 * Turns message values into English text. A table built from the same list as the ids gives each
 * message its templates, form picks one of the two, and english fills in the placeholders, calling
 * itself for phrases and messages nested in the arguments. MessageError does this once when it is
 * made, so what() holds finished text while message() keeps the value.
 */
#include "zav/system/message.h"

#include "zav/system/ioerror.h"

#include <array>
#include <cstdio>

namespace zav {

namespace {

// Each list entry becomes one row here and one id in Say, so a row's index is its id.
constexpr std::array<EnglishTemplate, MESSAGE_COUNT> TEMPLATES = {{
#define ZAV_MESSAGE(id, one, other) {one, other},
#include "zav/system/messagetexts.h"
#undef ZAV_MESSAGE
}};

// The form a message takes for its first count.
const char* form(const Message& message) {
    const EnglishTemplate& texts = englishtemplate(message.id);
    for (const Argument& argument : message.arguments) {
        if (const auto* count = std::get_if<Count>(&argument)) {
            // The first Count alone decides: 1 takes one, while 0 or 2 takes other. An empty other
            // means the message has a single form.
            return count->value == 1 || *texts.other == '\0' ? texts.one : texts.other;
        }
    }
    return texts.one;
}

std::string decimal(const Decimal& number) {
    char text[64];
    // The plus flag writes a sign on positive numbers too: 18.06 with one place gives "+18.1", and
    // "18.1" without the flag.
    std::snprintf(text, sizeof text, number.signed_ ? "%+.*f" : "%.*f", number.places,
                  number.value);
    return text;
}

std::string channels(int count) {
    constexpr int STEREO = 2;
    if (count == 1) {
        return "mono";
    }
    if (count == STEREO) {
        return "stereo";
    }
    return std::to_string(count) + "-channel";
}

} // namespace

EnglishTemplate englishtemplate(Say id) {
    // An id outside the table raises std::out_of_range.
    return TEMPLATES.at(static_cast<std::size_t>(id));
}

std::string english(const Argument& argument) {
    struct Writer {
        std::string operator()(const Count& count) const { return std::to_string(count.value); }
        std::string operator()(const Number& number) const { return std::to_string(number.value); }
        std::string operator()(const Decimal& number) const { return decimal(number); }
        std::string operator()(const Text& text) const { return text.value; }
        std::string operator()(const File& file) const { return displaypath(file.value); }
        std::string operator()(const Channels& count) const { return channels(count.value); }
        std::string operator()(const Phrase& phrase) const {
            return english(Message{phrase.value, {}});
        }
        std::string operator()(const Messages& messages) const {
            std::string said;
            for (const Message& each : messages.value) {
                said += (said.empty() ? "" : "; ") + english(each);
            }
            return said;
        }
    };
    return std::visit(Writer{}, argument);
}

std::string english(const Message& message) {
    const std::string text = form(message);
    std::string said;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A placeholder is % and a single digit: %2 means index 1, and %12 is the first argument
        // followed by a 2. A % before anything else stays as it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < message.arguments.size()) {
                // The argument's text goes to said and is not scanned again, so a % in a file name
                // stays as written. A placeholder without an argument leaves nothing behind.
                said += english(message.arguments[index]);
            }
            ++i;
            continue;
        }
        said += text[i];
    }
    return said;
}

std::vector<std::string> english(const std::vector<Message>& messages) {
    std::vector<std::string> lines;
    lines.reserve(messages.size());
    for (const Message& message : messages) {
        lines.push_back(english(message));
    }
    return lines;
}

// The base class is built before the member, so message is read for its text before it is moved
// from.
MessageError::MessageError(Message message)
    : std::runtime_error(english(message)), message_(std::move(message)) {}

} // namespace zav
