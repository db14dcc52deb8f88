/*
 * Compares two names from left to right, digit runs by value and other characters by their
 * lower-case form. digitrun moves the caller's position past the run it reads, so both names
 * advance together.
 */
#include "zav/format/naturalorder.h"

#include <cctype>
#include <string_view>

namespace zav {

namespace {

bool isdigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of digits from at: its value's digits without leading zeros, and where it ends.
std::string_view digitrun(const std::string& text, std::size_t& at) {
    const std::size_t first = at;
    while (at < text.size() && isdigit(text[at])) {
        ++at;
    }
    std::size_t significant = first;
    // Stops before the last digit, so "007" gives "7" and "000" still gives "0".
    while (significant + 1 < at && text[significant] == '0') {
        ++significant;
    }
    return std::string_view(text).substr(significant, at - significant);
}

} // namespace

bool naturalless(const std::string& first, const std::string& second) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() && j < second.size()) {
        if (isdigit(first[i]) && isdigit(second[j])) {
            const std::string_view a = digitrun(first, i);
            const std::string_view b = digitrun(second, j);
            // Without leading zeros the longer run is the larger number. Nothing is converted, so
            // a run of any length is compared without overflow.
            if (a.size() != b.size()) {
                return a.size() < b.size();
            }
            if (a != b) {
                return a < b;
            }
            continue;
        }
        const auto a =
            static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(first[i])));
        const auto b =
            static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(second[j])));
        if (a != b) {
            return a < b;
        }
        ++i;
        ++j;
    }
    // One name has ended first; the one that ended comes before the longer one.
    if (i < first.size() || j < second.size()) {
        return j < second.size();
    }
    // Names such as "a07" and "A7" are equal up to here; byte order separates them, so only
    // identical names tie.
    return first < second;
}

} // namespace zav
