// The texts an album is made of: names in natural order, track names from a pattern and the
// folders they give, playlists, and tags in the code pages Russian files come in.
#include "zav/format/naturalorder.h"
#include "zav/format/playlist.h"
#include "zav/format/textencoding.h"
#include "zav/format/trackname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(NaturalOrder, NumbersByTheirValueLettersWithoutCase) {
    std::vector<std::string> names = {"10 Outro.mp3", "2 Intro.mp3",   "1 Start.mp3",
                                      "track 9.flac", "Track 10.flac", "02 b.mp3",
                                      "b.mp3",        "A.mp3",         "a.mp3"};
    std::sort(names.begin(), names.end(), zav::naturalless);
    // "02 b" and "2 Intro" have the same number: the words after it decide.
    const std::vector<std::string> expected = {"1 Start.mp3",  "02 b.mp3",     "2 Intro.mp3",
                                               "10 Outro.mp3", "A.mp3",        "a.mp3",
                                               "b.mp3",        "track 9.flac", "Track 10.flac"};
    EXPECT_EQ(names, expected);
}

struct Named {
    const char* pattern;
    zav::TrackTags tags;
    const char* file;
    const char* name;
};

TEST(TrackName, FromThePatternWithEmptyFieldsLeftOutTidily) {
    const Named cases[] = {
        {zav::DEFAULT_NAME_PATTERN,
         {"Кино", "Группа крови", "Группа крови"},
         "x.mp3",
         "03 Кино - Группа крови"},
        {zav::DEFAULT_NAME_PATTERN, {"", "Intro", ""}, "x.mp3", "03 Intro"},
        {zav::DEFAULT_NAME_PATTERN,
         {"Kino", "", ""},
         "/music/07 Spokoynaya noch.flac",
         "03 07 Spokoynaya noch"},
        {zav::DEFAULT_NAME_PATTERN, {}, "side a.wav", "03 side a"},
        {"{artist} - {title}", {"Kino", "", ""}, "x.mp3", "Kino"},
        {"{n}. {title} ({album})",
         {"", "Zvezda", "Zvezda po imeni Solntse"},
         "x.mp3",
         "03. Zvezda (Zvezda po imeni Solntse)"},
        {"{title}", {"", "  two   spaces ", ""}, "x.mp3", "two spaces"},
    };
    for (const Named& each : cases) {
        EXPECT_EQ(zav::trackname(each.pattern, {3, 12}, each.tags, each.file), each.name)
            << each.pattern << " for " << each.file;
    }
    EXPECT_TRUE(zav::validpattern("{n} {artist} - {title} [{album}] {file}"));
    EXPECT_FALSE(zav::validpattern("{n} {genre}"));
}

TEST(TrackFolder, SortsInPlayingOrderAndSuitsEveryFileSystem) {
    EXPECT_EQ(zav::trackfolder("01 Кино - Группа крови", {1, 12}), "01 Kino - Gruppa krovi");
    EXPECT_EQ(zav::trackfolder("AC/DC: Back in Black?", {12, 12}), "12 AC_DC_ Back in Black_");
    EXPECT_EQ(zav::trackfolder("Title...", {3, 12}), "03 Title");
    EXPECT_EQ(zav::trackfolder("", {4, 12}), "04");
    // The header's 32 bytes: the folder is what the disks carry.
    EXPECT_EQ(zav::trackfolder("05 A name longer than the thirty-two bytes", {5, 12}),
              "05 A name longer than the thirty");
    EXPECT_EQ(zav::trackfolder("5 to 6", {5, 12}), "05 5 to 6");
}

// Past 99 recordings every number has as many digits as the album's count: the names sort in
// playing order and no two recordings share a folder (101 is no "01").
TEST(TrackNumber, AsWideAsTheAlbumsCount) {
    const struct {
        zav::TrackNumber at;
        const char* number;
        const char* folder;
    } cases[] = {
        {{1, 1}, "01", "01 Author - Chapter"},          {{7, 99}, "07", "07 Author - Chapter"},
        {{1, 101}, "001", "001 Author - Chapter"},      {{101, 101}, "101", "101 Author - Chapter"},
        {{100, 1000}, "0100", "0100 Author - Chapter"},
    };
    const zav::TrackTags tags{"Author", "Chapter", ""};
    for (const auto& each : cases) {
        const std::string name = zav::trackname(zav::DEFAULT_NAME_PATTERN, each.at, tags, "x.mp3");
        EXPECT_EQ(zav::numbertext(each.at), each.number);
        EXPECT_EQ(zav::trackfolder(name, each.at), each.folder);
        EXPECT_EQ(zav::withoutnumber(name, each.at), "Author - Chapter");
    }
    // A name typed as "01 ..." for recording 1 of 101 is numbered again.
    EXPECT_EQ(zav::trackfolder("01 Intro", {1, 101}), "001 01 Intro");
}

TEST(LegacyText, Cp1251WhereItReadsAsCyrillicWordsLatin1Otherwise) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xCA\xE8\xED\xEE", "Кино"}, // CP1251
        {"\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8", "Группа крови"},
        {"\xB8\xEB\xEA\xE0", "ёлка"},
        {"Mot\xF6rhead", "Motörhead"}, // Latin-1
        {"Bj\xF6rk Gu\xF0mundsd\xF3ttir", "Björk Guðmundsdóttir"},
        {"Sigur R\xF3s", "Sigur Rós"},
        {"\xC2\xA9 2024", "\xC2\xA9 2024"}, // UTF-8 stays
        {"Кино", "Кино"},
        {"plain", "plain"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(zav::legacytext(each.bytes), each.text) << each.text;
    }
    // A reader that took CP1251 for Latin-1 is mended; real Latin-1 and Cyrillic stay.
    EXPECT_EQ(zav::mendedlatin1("\xC3\x8A\xC3\xA8\xC3\xAD\xC3\xAE"), "Кино");
    EXPECT_EQ(zav::mendedlatin1("Motörhead"), "Motörhead");
    EXPECT_EQ(zav::mendedlatin1("\xC3\x90\xC2\x9A\xC3\x90\xC2\xB8"), "Ки"); // UTF-8 in Latin-1
    EXPECT_EQ(zav::mendedlatin1("Кино"), "Кино");
}

TEST(Playlist, FilesInOrderWithTheirTitles) {
    const std::string text = "#EXTM3U\r\n"
                             "#EXTINF:215,Кино - Группа крови\r\n"
                             "01 Gruppa krovi.mp3\r\n"
                             "\r\n"
                             "# a comment\r\n"
                             "#EXTINF:-1,Radio\r\n"
                             "mms://radio.invalid/stream\r\n"
                             "CD2\\02 Zakroy.flac\r\n"
                             "#EXTINF:180,Untitled\r\n"
                             "/music/03 Voyna.wav\r\n"
                             "file:///music/04%20Zvezda.ogg\r\n";
    const auto entries = zav::parseplaylist(text, "/album");
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].file, std::filesystem::path("/album/01 Gruppa krovi.mp3"));
    EXPECT_EQ(entries[0].artist, "Кино");
    EXPECT_EQ(entries[0].title, "Группа крови");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].file, std::filesystem::path("/album/CD2/02 Zakroy.flac").make_preferred());
    EXPECT_EQ(entries[1].title, ""); // the stream's title is not the next file's
    EXPECT_EQ(entries[2].file, std::filesystem::path("/music/03 Voyna.wav"));
    EXPECT_EQ(entries[2].artist, "");
    EXPECT_EQ(entries[2].title, "Untitled");
    EXPECT_EQ(entries[3].file, std::filesystem::path("/music/04 Zvezda.ogg"));
    EXPECT_TRUE(zav::isplaylist("a.M3U8"));
    EXPECT_FALSE(zav::isplaylist("a.cue"));
}

} // namespace
