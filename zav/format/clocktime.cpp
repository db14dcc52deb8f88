/*
 * Reads and writes clock times by way of whole thousandths or tenths, so that digits are split and
 * joined in integer arithmetic. parseclock hands each side of the colon to thousandths and turns
 * to double only at the end.
 */
#include "zav/format/clocktime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zav {

namespace {

constexpr int SECONDS_A_MINUTE = 60;
constexpr std::size_t MOST_DECIMALS = 3;
constexpr double TENTHS = 10;

// Digits, optionally a point and up to three more: a whole number of thousandths.
std::optional<long long> thousandths(const std::string& text) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return part.find_first_not_of("0123456789") == std::string::npos;
    };
    // Nine digits keep both stoll and the multiplication by 1000 well inside a long long.
    constexpr std::size_t MOST_DIGITS = 9;
    // The digits test passes an empty string, so an empty whole part (".5") and a point with
    // nothing after it ("5.") are refused separately.
    if (whole.empty() || whole.size() > MOST_DIGITS || !digits(whole) || !digits(fraction) ||
        fraction.size() > MOST_DECIMALS || (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    long long value = std::stoll(whole) * 1000;
    long long scale = 100;
    // The first decimal weighs 100, the next 10, then 1: "90.5" gives 90000 + 5 * 100 = 90500.
    for (const char digit : fraction) {
        value += (digit - '0') * scale;
        scale /= 10;
    }
    return value;
}

} // namespace

std::optional<double> parseclock(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        const auto value = thousandths(text);
        return value ? std::optional<double>(static_cast<double>(*value) / 1000) : std::nullopt;
    }
    const auto minutes = thousandths(text.substr(0, colon));
    const auto seconds = thousandths(text.substr(colon + 1));
    // Minutes must be whole, so "1.5:00" is refused, as is "1:60"; a second colon has already
    // failed the digits test.
    if (!minutes || !seconds || *minutes % 1000 != 0 || *seconds >= SECONDS_A_MINUTE * 1000) {
        return std::nullopt;
    }
    // "1:12.4" gives 1 * 60 * 1000 + 12400 = 72400, hence 72.4 seconds.
    return static_cast<double>(*minutes / 1000 * SECONDS_A_MINUTE * 1000 + *seconds) / 1000;
}

std::string clocktext(double seconds) {
    // 72.49 becomes 724 tenths and prints as "01:12.4"; a negative time counts as zero. Minutes
    // run on past 59, as there is no hours field.
    const auto tenths = static_cast<long long>(std::floor(std::max(seconds, 0.0) * TENTHS));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                  tenths % 10);
    return text;
}

std::string clockmillis(long long milliseconds) {
    const long long thousandths = std::max(milliseconds, 0LL);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%03lld", thousandths / 60000,
                  thousandths / 1000 % 60, thousandths % 1000);
    return text;
}

} // namespace zav
