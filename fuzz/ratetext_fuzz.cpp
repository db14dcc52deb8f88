// Fuzz target: the Rate field's text conversion against a plain reference.
#include "zav/format/headertext.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

// The same rule, written from its description with regular expressions and 64-bit arithmetic.
std::int32_t reference(const std::string& text) {
    // The hexadecimal form must be tried first: the decimal form also matches "0x1F", as the digit
    // 0 followed by the rest "x1F". In both forms the digits may be missing, which gives 0.
    static const std::regex hexform("^ *(\\$|0[xX]|[xX])([0-9a-fA-F]*)([\\s\\S]*)$");
    static const std::regex decimalform("^ *([+-]?)([0-9]*)([\\s\\S]*)$");
    std::smatch match;
    std::uint64_t base = 10;
    bool negative = false;
    if (std::regex_match(text, match, hexform)) {
        base = 16;
    } else if (std::regex_match(text, match, decimalform)) {
        negative = match[1] == "-";
    } else {
        return 0;
    }
    std::uint64_t value = 0;
    for (const char c : match[2].str()) {
        const std::uint64_t digit =
            std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
        // Reducing at every digit keeps the 64-bit product from overflowing and wraps as 32-bit
        // arithmetic does: "4294967297" gives 1.
        value = (value * base + digit) % (std::uint64_t{1} << 32);
    }
    // A minus sign counts only when nothing follows the digits: "-5" gives -5, but "-5x" gives 5.
    const bool complete = match[3].length() == 0;
    if (complete && negative) {
        value = ((std::uint64_t{1} << 32) - value) % (std::uint64_t{1} << 32);
    }
    // Values from 2^31 up come out negative, so "4294967295" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, so zero bytes inside the input stay part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t got = zav::ratetexttoint(text);
    const std::int32_t expected = reference(text);
    if (got != expected) {
        std::fprintf(stderr, "rate text converts to %d, the reference says %d\n", got, expected);
        std::abort();
    }
    return 0;
}
