// What every command-line program here shares: the usage error, options read with getopt_long,
// decimal numbers in arguments, and the frame of main (UTF-8 arguments, a readable console,
// temporary files removed on an interrupt, a last catch).
#pragma once

#include "zav/cli/version.h"

#include <getopt.h>

#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zav {

// A command line that cannot be carried out; the text says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What every command line's options hold besides its own: runcommandline answers --help and
// --version itself, and --quiet leaves only the errors.
struct CommonOptions {
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The options of a command line one by one, as getopt_long reads them, with the operands after
// them. The options every command line has (-q/--quiet, -h/--help, -V/--version) it reads
// itself into common; the program's own come in shortoptions (getopt's letters, without the
// leading ':') and longoptions (ended by an all-zero entry).
class OptionReader {
public:
    OptionReader(int argc, char* argv[], const std::string& shortoptions, const option* longoptions,
                 CommonOptions& common);
    // The next of the program's own options, or nothing after the last or after --help or
    // --version, which end the reading. Raises UsageError for an unknown option or one without
    // its value.
    std::optional<int> next();
    // The value of the option just read ("" for none).
    std::string value() const;
    // The operands: the arguments after the options.
    int firstoperand() const;
    // Where an operand is the value of an option whose value is optional, written apart from it
    // ("--highpass 40"): how that value is written ("--highpass=40"); else nothing.
    std::optional<std::string> value_written_apart(const std::string& operand) const;

private:
    // The letter of the short option getopt stopped at; nothing for a long option.
    std::optional<char> shortletter() const;
    // The option an unknown or incomplete option's error names: the long option as typed, or
    // the one letter of a short option.
    std::string optionname() const;
    // The hint for an unknown short option letter that is in fact a negative value written apart
    // from its option ("--trim-silence -40").
    std::string negative_value_hint(char letter) const;

    int argc_;
    char** argv_;
    // The arguments in the order they were given: getopt_long moves the operands to the end.
    std::vector<std::string> given_;
    std::string shortoptions_;
    std::vector<option> longoptions_;
    CommonOptions& common_;
};

// A decimal number from smallest to largest written with digits only, or nothing.
std::optional<long> decimalnumber(const std::string& text, long smallest, long largest);

// The steps of a command-line program: reading its options (a CommonOptions among them), the
// usage text, and the work, which returns the exit status.
template <typename Options> struct CommandLineProgram {
    const char* name;
    int failure; // the status of a failure that reaches main
    int usage;   // the status of a usage error
    Options (*parse)(int argc, char* argv[]);
    std::string (*usagetext)();
    int (*work)(const Options& options, std::ostream& out, std::ostream& err);
};

// Runs a command-line program: run gets the arguments as UTF-8; an exception that reaches this
// frame is printed as "<program>: <what>" on standard error and gives failure.
int consolemain(const char* program, int argc, char* argv[], int failure,
                const std::function<int(int, char**)>& run);

// Runs program in consolemain: a usage error is one line and program.usage, --help and
// --version print and give 0, anything else is program.work's.
template <typename Options>
int runcommandline(const CommandLineProgram<Options>& program, int argc, char* argv[]) {
    return consolemain(program.name, argc, argv, program.failure, [&](int count, char** args) {
        Options options;
        try {
            options = program.parse(count, args);
        } catch (const UsageError& error) {
            std::cerr << program.name << ": " << error.what() << "; see --help" << std::endl;
            return program.usage;
        }
        if (options.help) {
            std::cout << program.usagetext();
            return 0;
        }
        if (options.version) {
            std::cout << program.name << " " << VERSION << std::endl;
            return 0;
        }
        return program.work(options, std::cout, std::cerr);
    });
}

} // namespace zav
