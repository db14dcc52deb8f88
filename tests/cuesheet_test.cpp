// Cue sheets: tracks cut at INDEX 01, the sheet's performer where a track has none, several FILE
// lines, the encodings Russian sheets come in, and a sheet that cannot be used refused with the
// line it stopped at.
#include "recordings.h"
#include "testfiles.h"
#include "zav/format/cuesheet.h"
#include "zav/format/textencoding.h"
#include "zav/system/ioerror.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

// Only the second track names a performer, so the other two must take the sheet's. That track also
// has an INDEX 00 ahead of its INDEX 01, so a reader that cut at the first INDEX it met would cut
// at the wrong place. The second FILE line gives track 3 a file of its own and restarts its time
// at zero.
const std::string SHEET = "REM GENRE Rock\r\n"
                          "PERFORMER \"Кино\"\r\n"
                          "TITLE \"Группа крови\"\r\n"
                          "FILE \"side a.wav\" WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n"
                          "    TITLE \"Группа крови\"\r\n"
                          "    INDEX 01 00:00:00\r\n"
                          "  TRACK 02 AUDIO\r\n"
                          "    TITLE \"Закрой за мной дверь\"\r\n"
                          "    PERFORMER \"Цой\"\r\n"
                          "    INDEX 00 04:45:10\r\n"
                          "    INDEX 01 04:46:74\r\n"
                          "FILE \"side b.flac\" WAVE\r\n"
                          "  TRACK 03 AUDIO\r\n"
                          "    TITLE \"Война\"\r\n"
                          "    INDEX 01 00:00:00\r\n";

// The sheet's text in an encoding: as UTF-8 it stands.
std::string encoded(const std::string& utf8, const std::string& encoding) {
    if (encoding == "UTF-8") {
        return utf8;
    }
    if (encoding == "UTF-8 with a byte order mark") {
        return "\xEF\xBB\xBF" + utf8;
    }
    if (encoding == "CP1251") {
        return testing_support::tocp1251(utf8);
    }
    // Each name not matched above ends up here, and those other than "UTF-16LE" give big-endian
    // text. Both kinds start with their byte order mark, which tells a reader the order of the
    // bytes.
    const bool little = encoding == "UTF-16LE";
    return (little ? "\xFF\xFE" : "\xFE\xFF") + testing_support::toutf16(utf8, little);
}

TEST(CueSheet, TracksAreCutAtIndexOneInEveryEncoding) {
    TempDir dir;
    // Empty files are enough: the sheet is accepted as long as the files it names exist.
    testing_support::writebytes(dir / "side a.wav", {});
    testing_support::writebytes(dir / "side b.flac", {});
    for (const char* encoding :
         {"UTF-8", "UTF-8 with a byte order mark", "UTF-16LE", "UTF-16BE", "CP1251"}) {
        const std::string bytes = encoded(SHEET, encoding);
        testing_support::writebytes(dir / "album.cue",
                                    testing_support::Bytes(bytes.begin(), bytes.end()));
        const zav::CueSheet sheet = zav::readcuesheet(dir / "album.cue");
        EXPECT_EQ(sheet.performer, "Кино") << encoding;
        EXPECT_EQ(sheet.title, "Группа крови") << encoding;
        // The lines below index the tracks, so a wrong count has to end the test here.
        ASSERT_EQ(sheet.tracks.size(), 3U) << encoding;
        const zav::CueTrack& first = sheet.tracks[0];
        EXPECT_EQ(first.number, 1);
        EXPECT_EQ(first.title, "Группа крови");
        EXPECT_EQ(first.performer, "Кино"); // the sheet's
        EXPECT_EQ(first.file, dir / "side a.wav");
        // Times are counted in frames, 75 to the second. 04:46:74 is 286 * 75 + 74 = 21524,
        // whereas the INDEX 00 at 04:45:10 would give 21385.
        EXPECT_EQ(first.start, 0);
        // To the next track's INDEX 01, its pregap (INDEX 00) included.
        EXPECT_EQ(first.end, (4 * 60 + 46) * 75 + 74);
        const zav::CueTrack& second = sheet.tracks[1];
        EXPECT_EQ(second.performer, "Цой");
        EXPECT_EQ(second.start, (4 * 60 + 46) * 75 + 74);
        // An end is taken only from a following track in the same file. Track 3 starts at 0 in
        // another file, so its start says nothing about where this one stops.
        EXPECT_EQ(second.end, std::nullopt); // side A ends with it
        EXPECT_EQ(sheet.tracks[2].file, dir / "side b.flac");
        EXPECT_EQ(sheet.tracks[2].title, "Война") << encoding;
    }
}

TEST(CueSheet, ASheetThatCannotBeUsedNamesItsLine) {
    TempDir dir;
    testing_support::writebytes(dir / "a.wav", {});
    const std::filesystem::path sheet = dir / "album.cue";
    const std::string where = zav::displaypath(sheet);
    struct Case {
        std::string text;
        std::string said;
    };
    const Case cases[] = {
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"b.wav\" WAVE\n"
         "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
         where + ", line 4: " + zav::displaypath(dir / "b.wav") + " is not there"},
        {"TRACK 01 AUDIO\n", where + ", line 1: a track before any FILE line"},
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:61:00\n",
         where + ", line 3: \"00:61:00\" is no time of the form mm:ss:ff"},
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 1:2\n",
         where + ", line 3: \"1:2\" is no time of the form mm:ss:ff"},
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 00 00:00:00\nTRACK 02 AUDIO\n",
         where + ", line 2: track 1 has no INDEX 01"},
        {"REM nothing\nFILE \"a.wav\" WAVE\n", where + ": the cue sheet has no track"},
        {"", where + ": the cue sheet has no track"},
    };
    for (const Case& c : cases) {
        testing_support::writebytes(sheet, testing_support::Bytes(c.text.begin(), c.text.end()));
        try {
            zav::readcuesheet(sheet);
            // A sheet wrongly accepted is recorded as a failure and the loop goes on, so the
            // remaining cases still run.
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const zav::CueError& error) {
            EXPECT_EQ(zav::english(error.message()), c.said) << c.text;
        }
    }
}

TEST(CueSheet, FramesFallOnTheSourcesSamples) {
    // A frame lasts 1/75 second: 44100 / 75 is exactly 588 samples, and 75 * 60 frames make one
    // minute. Where the division leaves a remainder the result is rounded down.
    EXPECT_EQ(zav::cuesample(1, 44100), 588);
    EXPECT_EQ(zav::cuesample(75 * 60, 48000), 48000 * 60);
    EXPECT_EQ(zav::cuesample(1, 32000), 426); // 426.67: the sample before
}

TEST(TextEncoding, BytesThatAreNoUtf8AreCp1251) {
    // CA opens a two-byte UTF-8 sequence, but E8 cannot continue it, so the text is no UTF-8 and
    // is read as CP1251.
    EXPECT_EQ(zav::textasutf8("\xCA\xE8\xED\xEE"), "Кино");
    // All three are continuation bytes with no lead byte before them. In CP1251 they lie outside
    // the run from C0 to FF that holds the other Russian letters.
    EXPECT_EQ(zav::textasutf8("\xA8\xB8\xB9"), "Ёё№");
    EXPECT_EQ(zav::textasutf8("Кино"), "Кино");
    EXPECT_EQ(zav::textasutf8("plain"), "plain");
    // Broken UTF-8 behind a byte order mark is mended, not taken for CP1251.
    EXPECT_EQ(zav::textasutf8("\xEF\xBB\xBF"
                              "a\xC3"),
              "a\xEF\xBF\xBD");
    // A lone surrogate in UTF-16 is no character.
    EXPECT_EQ(zav::textasutf8(std::string("\xFF\xFE\x00\xD8\x41\x00", 6)), "\xEF\xBF\xBD"
                                                                           "A");
    // A pair is one.
    EXPECT_EQ(zav::textasutf8(std::string("\xFF\xFE\x3D\xD8\x35\xDE", 6)), "\xF0\x9F\x98\xB5");
}

} // namespace
