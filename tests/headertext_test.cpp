// Number and text conversions of the report and the disk header.
#include "zav/format/composition.h"
#include "zav/format/headertext.h"
#include "zav/format/transliteration.h"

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

// Forms that decode to a character but are no UTF-8 become '?', never the character they spell:
// an overlong NUL would end a field early on a Spectrum.
TEST(ToLatin1, RefusesOverlongAndOutOfRangeForms) {
    const std::pair<std::string, std::string> cases[] = {
        {"A\xE0\x80\x80"
         "B",
         "A?B"}, // NUL in three bytes
        {"A\xC0\x80"
         "B",
         "A??B"}, // NUL in two: C0 leads nothing
        {"A\xF0\x80\x81\x81"
         "B",
         "A?B"}, // 'A' in four bytes
        {"A\xE0\x81\x81"
         "B",
         "A?B"}, // 'A' in three
        {"A\xED\xA0\x80"
         "B",
         "A?B"}, // a surrogate
        {"A\xF4\x90\x80\x80"
         "B",
         "A?B"}, // past U+10FFFF
        {"A\xF5\x80\x80\x80"
         "B",
         "A????B"}, // F5 to FF lead nothing
        {"A\xFF"
         "B",
         "A?B"},
    };
    for (const auto& [typed, latin] : cases) {
        EXPECT_EQ(zav::tolatin1(typed), latin) << zav::printable(typed);
        EXPECT_EQ(zav::headerbytes(typed, 32).find('\0'), std::string::npos)
            << zav::printable(typed);
    }
}

// A letter and its combining mark, as macOS file names and copied text carry them, are the one
// letter they show: in the header's Latin-1 and through the transliteration alike.
TEST(Transliteration, ComposesLettersAndTheirMarksFirst) {
    const std::string cafe = "Cafe\xCC\x81";                     // e + combining acute
    const std::string shorti = "\xD0\xB8\xCC\x86";               // и + combining breve
    const std::string shortcapital = "\xD0\x98\xCC\x86\xD0\xBE"; // И + breve, о
    EXPECT_EQ(zav::headerbytes(cafe, 32), zav::headerbytes("Café", 32));
    EXPECT_EQ(zav::headerbytes(cafe, 32), "Caf\xE9");
    EXPECT_EQ(zav::headerbytes(shorti, 32), zav::headerbytes("й", 32));
    EXPECT_EQ(zav::headerbytes(shortcapital, 32), zav::headerbytes("Йо", 32));
    EXPECT_EQ(zav::carriedtext(cafe, 32), std::nullopt);
    // Marks that do not compose with their letter stay marks ('?' in Latin-1); a starter between
    // a letter and a mark keeps them apart.
    EXPECT_EQ(zav::tolatin1("q\xCC\x81"), "q?");
    EXPECT_EQ(zav::tolatin1("ex\xCC\x81"), "ex?");
    // Two marks in canonical order both join where Unicode has the letter (ǘ is ü + acute).
    EXPECT_EQ(zav::composed("u\xCC\x88\xCC\x81"), "\xC7\x98");
    EXPECT_EQ(zav::composed("Kino \xFF"), "Kino \xFF"); // invalid bytes kept as they are
}

// Cyrillic in the Latin of Russian passports, capitals as the word has them; what is not Cyrillic
// passes as it is, and what Latin-1 lacks becomes '?' in the header.
TEST(Transliteration, WritesCyrillicInLatinLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Кино - Группа крови", "Kino - Gruppa krovi"},
        {"Ёжик ёлка", "Ezhik elka"},
        {"ЁЖИК", "EZHIK"},
        {"Йошкар-Ола, май", "Ioshkar-Ola, mai"},
        {"подъезд, Съезд, СЪЕЗД", "podieezd, Sieezd, SIEEZD"},
        {"Щука ЩУКА борщ", "Shchuka SHCHUKA borshch"},
        {"МЖ Ж. Жук", "MZH Zh. Zhuk"},
        {"соль, СОЛЬ, Ь", "sol, SOL, "},
        {"Цой, Хой, Чиж, Шум, Юла, Ягода, Эхо, Мы",
         "Tsoi, Khoi, Chizh, Shum, Iula, Iagoda, Ekho, My"},
        {"Їжак, Ґанок, Єва, Іра, Ўсё", "Izhak, Ganok, Ieva, Ira, Use"},
        {"ZX Spectrum: Пролог 1991", "ZX Spectrum: Prolog 1991"},
        {"DDT - ДДТ", "DDT - DDT"},
        {"Café 日本", "Café 日本"},
    };
    for (const auto& [typed, latin] : cases) {
        EXPECT_EQ(zav::transliterated(typed), latin) << typed;
    }
    EXPECT_EQ(zav::headerbytes("Café 日本", 32), "Caf\xE9 ??");
    // Longer once transliterated: cut to the field.
    EXPECT_EQ(zav::headerbytes("Щщщщщщщщщщ", 32), "Shchshchshchshchshchshchshchshch");
    EXPECT_EQ(zav::headerbytes("TIME: 03:40 long", 11), "TIME: 03:40");
}

// What the disk will carry is said only where it differs from what was typed.
TEST(Transliteration, SaysWhatTheDiskCarriesWhenItDiffers) {
    EXPECT_EQ(zav::carriedtext("Kino", 32), std::nullopt);
    EXPECT_EQ(zav::carriedtext("Café  ", 32), std::nullopt);
    EXPECT_EQ(zav::carriedtext("Кино", 32), std::optional<std::string>("Kino"));
    EXPECT_EQ(zav::carriedtext("Ноты ♪", 32), std::optional<std::string>("Noty ?"));
    EXPECT_EQ(zav::carriedtext("Щщщщщщщщщщ", 32),
              std::optional<std::string>("Shchshchshchshchshchshchshchshch"));
    EXPECT_EQ(zav::carriedtext("TIME: 03:40:00", 11), std::optional<std::string>("TIME: 03:40"));
}

TEST(TrackCount, FullDisksTheRestAndUnusedDisks) {
    EXPECT_EQ(zav::trackcount(1000000, 1), 80);
    EXPECT_EQ(zav::trackcount(1000000, 2), 18);
    EXPECT_EQ(zav::trackcount(1000000, 3), 255);
    EXPECT_EQ(zav::trackcount(1000000, 0), 0);
    EXPECT_EQ(zav::trackcount(INT32_MAX, 2622), 36); // the last disk of the largest wave
}

} // namespace
