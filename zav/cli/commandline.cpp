/*
 * Turns getopt_long's return codes and global variables into a simple loop over a program's own
 * options, with usage errors that quote what was typed. OptionReader answers the shared options
 * itself and keeps the arguments in their first order, because getopt_long reorders argv and the
 * hints need to know what stood next to what. The position lives in getopt's globals, so only one
 * reader can be at work at a time, and value() must be read before the following next().
 * consolemain() prepares the process, passes the arguments on as UTF-8 and catches what the
 * program lets through.
 */
#include "zav/cli/commandline.h"

#include "zav/cli/console.h"
#include "zav/system/filesizelimit.h"
#include "zav/system/interruptcleanup.h"
#include "zav/system/librarysearch.h"

#include <exception>
#include <iostream>
#include <iterator>
#include <vector>

namespace zav {

namespace {
// Nine digits reach 999999999 at most, which fits even a 32-bit long, so std::stol cannot
// overflow.
constexpr std::size_t LONGEST_NUMBER = 9;
} // namespace

namespace {
constexpr const char* COMMON_SHORT_OPTIONS = "qhV";
// Each long form returns the code of its short letter, so one case in next() serves both.
constexpr option COMMON_LONG_OPTIONS[] = {{"quiet", no_argument, nullptr, 'q'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, 'V'},
                                          {nullptr, 0, nullptr, 0}};
} // namespace

OptionReader::OptionReader(int argc, char* argv[], const std::string& shortoptions,
                           const option* longoptions, CommonOptions& common)
    : argc_(argc), argv_(argv), shortoptions_(":" + shortoptions + COMMON_SHORT_OPTIONS),
      common_(common) {
    given_.assign(argv, argv + argc);
    // Stops before the program's end entry: copied along, it would hide the shared options that
    // follow it.
    for (const option* own = longoptions; own->name != nullptr; ++own) {
        longoptions_.push_back(*own);
    }
    longoptions_.insert(longoptions_.end(), std::begin(COMMON_LONG_OPTIONS),
                        std::end(COMMON_LONG_OPTIONS));
    // getopt's position is global; setting it back to 1 starts this reader at the first argument.
    // With opterr at 0 getopt prints nothing itself, and the UsageError is the only message.
    optind = 1;
    opterr = 0;
}

std::optional<int> OptionReader::next() {
    for (;;) {
        const int code =
            getopt_long(argc_, argv_, shortoptions_.c_str(), longoptions_.data(), nullptr);
        switch (code) {
        case -1:
            return std::nullopt;
        case ':': {
            // MinGW's getopt_long says so too of a value given to an option that takes none.
            const std::string typed = argv_[optind - 1];
            // A long option typed with '=' already has its value, so the complaint can only be
            // that it takes none.
            if (!shortletter() && typed.rfind("--", 0) == 0 &&
                typed.find('=') != std::string::npos) {
                throw UsageError("option " + optionname() + " takes no value");
            }
            throw UsageError("option " + optionname() + " needs a value");
        }
        case '?': {
            const std::optional<char> letter = shortletter();
            // getopt leaves optopt at 0 for an unknown long option, but sets it to the option's
            // code when a known one is given a value it does not take, as in "--quiet=1".
            if (!letter && optopt != 0) {
                throw UsageError("option " + optionname() + " takes no value");
            }
            throw UsageError("unknown option " + optionname() +
                             (letter ? negative_value_hint(*letter) : ""));
        }
        case 'q':
            common_.quiet = true;
            break;
        case 'h':
            common_.help = true;
            // Reading stops here, so a mistake later in the command line is not reported.
            return std::nullopt;
        case 'V':
            common_.version = true;
            return std::nullopt;
        default:
            return code;
        }
    }
}

std::string OptionReader::value() const {
    // optarg is null when an optional value was left out, which reads the same as an empty one.
    return optarg != nullptr ? optarg : "";
}

int OptionReader::firstoperand() const {
    // This is the first operand only once next() has read all the options and returned nothing.
    return optind;
}

std::optional<char> OptionReader::shortletter() const {
    constexpr int LETTERS = 128;
    // Zero belongs to an unknown long option, and codes from 128 up cannot be ASCII letters.
    if (optopt <= 0 || optopt >= LETTERS) {
        return std::nullopt;
    }
    const auto letter = static_cast<char>(optopt);
    const std::string element = argv_[optind - 1];
    // getopt names a long option by its letter too: the element says which was typed.
    const bool known = shortoptions_.find(letter) != std::string::npos;
    // Only a known letter can stand for a long option. In "--quiet -xq" getopt stops at x while
    // the element is still "--quiet", and x has to be reported as a short option all the same.
    if (known && element.rfind("--", 0) == 0) {
        return std::nullopt;
    }
    return letter;
}

std::string OptionReader::optionname() const {
    if (const std::optional<char> letter = shortletter()) {
        std::string name = std::string("-") + *letter;
        // Quotes the group a letter was typed in: an unknown x in "-qx" is named as -x (in "-qx").
        for (const std::string& argument : given_) {
            if (argument.size() > 2 && argument[0] == '-' && argument[1] != '-' &&
                argument.find(*letter) != std::string::npos) {
                return name + " (in \"" + argument + "\")";
            }
        }
        return name;
    }
    const std::string typed = argv_[optind - 1];
    return typed.substr(0, typed.find('='));
}

namespace {

// Whether an argument is written as a number would be: "40", "-40", "+3.5".
bool looksnumeric(const std::string& text) {
    // At most one sign may come first: "--40" has its first digit at 2 and is refused, and "-" has
    // none.
    const std::size_t digits = text.find_first_not_of("+-");
    return digits != std::string::npos && digits <= 1 &&
           text.find_first_not_of("0123456789.", digits) == std::string::npos;
}

} // namespace

std::optional<std::string> OptionReader::value_written_apart(const std::string& operand) const {
    if (!looksnumeric(operand)) {
        return std::nullopt;
    }
    // Looks at neighbours as they were typed, and stops at "--", after which everything is an
    // operand.
    for (std::size_t i = 1; i + 1 < given_.size() && given_[i] != "--"; ++i) {
        if (given_[i + 1] != operand || given_[i].rfind("--", 0) != 0) {
            continue;
        }
        for (const option& known : longoptions_) {
            // getopt takes an optional value only when it is attached with '=', so only these
            // options can have lost theirs to the operands.
            if (known.name != nullptr && known.has_arg == optional_argument &&
                given_[i] == std::string("--") + known.name) {
                return given_[i] + "=" + operand;
            }
        }
    }
    return std::nullopt;
}

std::string OptionReader::negative_value_hint(char letter) const {
    for (const std::string& argument : given_) {
        // getopt reads "-40" as an option named 4, so the argument that begins with "-4" is looked
        // up as a possible value.
        if (argument.size() > 1 && argument[0] == '-' && argument[1] == letter) {
            if (const auto written = value_written_apart(argument)) {
                return "; its value is written " + *written;
            }
        }
    }
    return "";
}

std::optional<long> decimalnumber(const std::string& text, long smallest, long largest) {
    // Signs and spaces are refused, leading zeros are not: "007" gives 7.
    if (text.empty() || text.size() > LONGEST_NUMBER ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const long value = std::stol(text);
    return value >= smallest && value <= largest ? std::optional(value) : std::nullopt;
}

int consolemain(const char* program, int argc, char* argv[], int failure,
                const std::function<int(int, char**)>& run) {
    safe_library_search();
    fail_writes_past_file_size_limit();
    remove_temporaries_on_interrupt();
    useutf8console();
    // Arguments as UTF-8 on every platform, as getopt takes them.
    std::vector<std::string> arguments = utf8arguments(argc, argv);
    // These point into the strings of arguments, which therefore must stay alive and unchanged
    // while run works. getopt reorders only the pointers.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    // argv ends with a null pointer by convention; it is not counted in the number passed to run.
    pointers.push_back(nullptr);
    try {
        return run(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << std::endl;
        return failure;
    }
}

} // namespace zav
