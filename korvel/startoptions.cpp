/*
 * Reads the command line in two independent passes. answer_info_options() works on the raw argv
 * and needs no Qt object, while start_arguments() sorts Qt's argument list into files, a language
 * and unknown options. Both skip the program's name and take "--" as the end of the options.
 */
#include "korvel/startoptions.h"

#include <string_view>

namespace {

constexpr const char* LANGUAGE_OPTION = "--language";

constexpr const char* USAGE =
    "Usage: korvel [--language LANG] [FILE...]\n"
    "The window that turns a recording into ZAV disks for TR-DOS floppies through the converter\n"
    "script conv.bat. FILE, a recording of any kind the window opens (a wave, FLAC, Ogg, MP3...),\n"
    "is opened at start as Browse would open it; of several, the first.\n"
    "\n"
    "  --language LANG  the window's language: ru (Russian) or en (English); without it,\n"
    "                   the desktop's: Russian where that is Russian, else English\n"
    "  -h, --help       show this text\n"
    "  -V, --version    show the version\n"
    "\n"
    "Qt's own options work too, such as -platform NAME and -style NAME.\n";

// Compares whole arguments, so "-hV" is neither option. After "--" an argument is a file: "korvel
// -- --help" gives false.
bool asks(int argc, char* argv[], std::string_view shortform, std::string_view longform) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == shortform || argument == longform) {
            return true;
        }
    }
    return false;
}

} // namespace

// Help goes first whatever the order: "-V -h" prints the usage alone.
std::optional<int> answer_info_options(int argc, char* argv[], std::ostream& out) {
    if (asks(argc, argv, "-h", "--help")) {
        out << USAGE;
        return 0;
    }
    if (asks(argc, argv, "-V", "--version")) {
        out << "korvel " << KORVEL_VERSION << "\n";
        return 0;
    }
    return std::nullopt;
}

// "--language ru a.wav -x -- -b.wav" gives the files a.wav and -b.wav, the unknown -x and the
// language looked up for "ru". A second "--" is a file.
StartArguments start_arguments(const QStringList& arguments) {
    StartArguments given;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == LANGUAGE_OPTION) {
            // Steps over the name so that it is not taken for a file; as the last argument,
            // --language changes nothing.
            if (++i < arguments.size()) {
                given.language = languagenamed(arguments[i]);
            }
        } else if (options && argument.startsWith(QString(LANGUAGE_OPTION) + "=")) {
            // Takes all after the first "=", even if another follows.
            given.language = languagenamed(argument.section('=', 1));
        } else if (!options || !argument.startsWith('-') || argument == "-") {
            given.files << argument;
        } else {
            given.unknown << argument;
        }
    }
    return given;
}
