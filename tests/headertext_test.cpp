// Number and text conversions of the report and the disk header.
#include "zav/format/headertext.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(IntToStrFormatted, KeepsTheLastCharactersBehindFourZeros) {
    EXPECT_EQ(zav::inttostrformatted(7, 2), "07");
    EXPECT_EQ(zav::inttostrformatted(123, 2), "23");
    EXPECT_EQ(zav::inttostrformatted(0, 2), "00");
    EXPECT_EQ(zav::inttostrformatted(59, 2), "59");
    EXPECT_EQ(zav::inttostrformatted(-5, 2), "-5");
    EXPECT_EQ(zav::inttostrformatted(-5, 4), "00-5");
    EXPECT_EQ(zav::inttostrformatted(42, 10), "000042");
    EXPECT_EQ(zav::inttostrformatted(42, 0), "");
}

struct RateText {
    const char* text;
    std::int32_t value;
};
void PrintTo(const RateText& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class RateTextToInt : public ::testing::TestWithParam<RateText> {};

TEST_P(RateTextToInt, Converts) {
    EXPECT_EQ(zav::ratetexttoint(GetParam().text), GetParam().value)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RateTextToInt,
    ::testing::Values(RateText{"11025", 11025}, RateText{"", 0}, RateText{"-1", -1},
                      RateText{"99999", 99999}, RateText{"$1F", 31}, RateText{"0x1f", 31},
                      RateText{"0X1F", 31}, RateText{"x1f", 31}, RateText{"X1F", 31},
                      RateText{"12ab", 12}, RateText{"  7", 7}, RateText{"+8000", 8000},
                      RateText{"-12ab", 12}, RateText{"7 ", 7}, RateText{"abc", 0},
                      RateText{"-", 0}, RateText{"$", 0}, RateText{"0x", 0}, RateText{"$fg", 15},
                      RateText{"-$1F", 0}, RateText{"   ", 0}, RateText{"0010", 10},
                      RateText{"4294967297", 1}, RateText{"99999999999999999999", 1661992959}));

TEST(ToLatin1, KeepsLatin1AndMarksTheRest) {
    EXPECT_EQ(zav::tolatin1("TRACK:"), "TRACK:");
    EXPECT_EQ(zav::tolatin1("Caf\xC3\xA9"), "Caf\xE9");    // é
    EXPECT_EQ(zav::tolatin1("\xD0\x96uk"), "?uk");         // Cyrillic Zhe
    EXPECT_EQ(zav::tolatin1("a\xF0\x9F\x8E\xB5z"), "a?z"); // a note, outside the BMP
    EXPECT_EQ(zav::tolatin1("a\xFFz\xC3"), "a?z?");        // broken sequences
}

TEST(TrackCount, FullDisksTheRestAndUnusedDisks) {
    EXPECT_EQ(zav::trackcount(1000000, 1), 80);
    EXPECT_EQ(zav::trackcount(1000000, 2), 18);
    EXPECT_EQ(zav::trackcount(1000000, 3), 255);
    EXPECT_EQ(zav::trackcount(1000000, 0), 0);
    EXPECT_EQ(zav::trackcount(INT32_MAX, 2622), 36); // the last disk of the largest wave
}

} // namespace
