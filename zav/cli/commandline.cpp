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
constexpr std::size_t LONGEST_NUMBER = 9;
} // namespace

namespace {
constexpr const char* COMMON_SHORT_OPTIONS = "qhV";
constexpr option COMMON_LONG_OPTIONS[] = {{"quiet", no_argument, nullptr, 'q'},
                                          {"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, 'V'},
                                          {nullptr, 0, nullptr, 0}};
} // namespace

OptionReader::OptionReader(int argc, char* argv[], const std::string& shortoptions,
                           const option* longoptions, CommonOptions& common)
    : argc_(argc), argv_(argv), shortoptions_(":" + shortoptions + COMMON_SHORT_OPTIONS),
      common_(common) {
    for (const option* own = longoptions; own->name != nullptr; ++own) {
        longoptions_.push_back(*own);
    }
    longoptions_.insert(longoptions_.end(), std::begin(COMMON_LONG_OPTIONS),
                        std::end(COMMON_LONG_OPTIONS));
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
        case ':':
            throw UsageError(std::string("option ") + argv_[optind - 1] + " needs a value");
        case '?':
            throw UsageError(std::string("unknown option ") + argv_[optind - 1]);
        case 'q':
            common_.quiet = true;
            break;
        case 'h':
            common_.help = true;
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
    return optarg != nullptr ? optarg : "";
}

int OptionReader::firstoperand() const {
    return optind;
}

std::optional<long> decimalnumber(const std::string& text, long smallest, long largest) {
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
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    try {
        return run(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << std::endl;
        return failure;
    }
}

} // namespace zav
