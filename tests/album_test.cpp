// zavconv with an album: a folder of mixed formats with tags in the encodings Russian files come
// in, a broken file among them, playlists, cue sheets cut to the sample, the plan's totals, the
// fill, one rate for the album's fit and one loudness for all its recordings. Every folder is read
// back through zavread.
#include "programrun.h"
#include "recordings.h"
#include "testfiles.h"
#include "zavconvrun.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

namespace {

using testing_support::Bytes;
using testing_support::ProgramRun;
using testing_support::Recording;
using testing_support::TempDir;

ProgramRun zavread(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    return testing_support::runprogram(ZAVREAD_PATH, args, folder);
}

Bytes bytesof(const std::string& text) {
    return {text.begin(), text.end()};
}

// What zavread lists of a folder's disks: "disk 1  \"01 Kino - Gruppa krovi\"  TIME: 00:20 ...".
std::string listed(const std::filesystem::path& folder) {
    // EXPECT, not ASSERT: ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    const ProgramRun run = zavread({"-l", folder.string()}, folder.parent_path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// ID3 tags, made here byte by byte as taggers write them.
Bytes bigendian(std::uint32_t value, bool syncsafe) {
    // A syncsafe number holds 7 bits in each byte and leaves the top bit clear, so that it cannot
    // look like an MPEG sync. 300 gives 00 00 02 2C syncsafe (2 * 128 + 44) and 00 00 01 2C plain
    // (256 + 44).
    const int shift = syncsafe ? 7 : 8;
    const std::uint32_t mask = syncsafe ? 0x7F : 0xFF;
    return {static_cast<std::uint8_t>(value >> (3 * shift) & mask),
            static_cast<std::uint8_t>(value >> (2 * shift) & mask),
            static_cast<std::uint8_t>(value >> shift & mask),
            static_cast<std::uint8_t>(value & mask)};
}

// An ID3v2 tag of version 3 or 4 with text frames: each frame's text given with its encoding
// byte (0 Latin-1, 1 UTF-16 with a byte order mark, 3 UTF-8).
Bytes id3v2(int version, const std::vector<std::pair<std::string, std::string>>& frames) {
    Bytes body;
    for (const auto& [id, text] : frames) {
        body.insert(body.end(), id.begin(), id.end());
        // Version 4 writes frame sizes syncsafe, version 3 as plain numbers; the two differ from
        // 128 bytes up. The size counts the encoding byte but not the ten bytes of the frame
        // header.
        const Bytes size = bigendian(static_cast<std::uint32_t>(text.size()), version == 4);
        body.insert(body.end(), size.begin(), size.end());
        body.insert(body.end(), {0, 0});
        body.insert(body.end(), text.begin(), text.end());
    }
    Bytes tag = {'I', 'D', '3', static_cast<std::uint8_t>(version), 0, 0};
    // The tag's own size is syncsafe in both versions and leaves out the ten-byte tag header.
    const Bytes size = bigendian(static_cast<std::uint32_t>(body.size()), true);
    tag.insert(tag.end(), size.begin(), size.end());
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// An ID3v1 tag has a fixed 128 bytes: TAG, title and artist of 30 bytes each, then fields left
// zero here. It names no encoding, so CP1251 has to be told from the bytes alone.
Bytes id3v1(const std::string& title, const std::string& artist) {
    Bytes tag = {'T', 'A', 'G'};
    for (const std::string* field : {&title, &artist}) {
        Bytes padded(30, 0);
        std::copy(field->begin(), field->end(), padded.begin());
        tag.insert(tag.end(), padded.begin(), padded.end());
    }
    tag.resize(128, 0);
    // The last byte is the genre; 255 means none.
    tag.back() = 255;
    return tag;
}

// An MP3 of a tone with the tags around it.
void taggedmp3(const std::filesystem::path& file, double seconds, const Bytes& before,
               const Bytes& after) {
    testing_support::writemp3(file, seconds, "");
    Bytes bytes = before;
    const Bytes audio = testing_support::readbytes(file);
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    testing_support::writebytes(file, bytes);
}

class Album : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so without lame each test of this
    // fixture is skipped, those that write no MP3 included.
    void SetUp() override {
        if (!testing_support::havelame()) {
            GTEST_SKIP() << "lame is not installed";
        }
    }
    // GoogleTest makes a new fixture for each test, so each has its own folder and may reuse names
    // such as out and result.
    TempDir dir;
};

// The file names pin the order: 9 comes before 10, so their numbers count as values, not as text.
// The tags mix UTF-8, UTF-16 and CP1251, and the folder names still come out in Latin letters.
TEST_F(Album, AFolderOfMixedFormatsBecomesAFolderForEachRecording) {
    const std::filesystem::path music = dir / "Музыка";
    std::filesystem::create_directories(music);
    testing_support::writerecording(
        music / "1 flac.flac",
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 3, 0.5, 440, "Кино", "Группа крови"});
    taggedmp3(music / "2 utf16.mp3", 3,
              id3v2(3, {{"TPE1", '\x01' + std::string("\xFF\xFE") +
                                     testing_support::toutf16("Аквариум", true)},
                        {"TIT2", '\x01' + std::string("\xFF\xFE") +
                                     testing_support::toutf16("Город", true)}}),
              {});
    taggedmp3(music / "3 broken.mp3", 3, {}, {});
    // The damaged recording keeps its place in the count, so the folders go from 02 to 04.
    testing_support::damage(music / "3 broken.mp3", 3000);
    taggedmp3(music / "4 id3v1.mp3", 3, {},
              id3v1(testing_support::tocp1251("Родина"), testing_support::tocp1251("ДДТ")));
    testing_support::writerecording(music / "5 info.wav",
                                    {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 3, 0.5, 440,
                                     testing_support::tocp1251("Алиса"),
                                     testing_support::tocp1251("Трасса Е95")});
    // ID3v2.3 Latin-1 frames that hold CP1251, as Russian taggers wrote them.
    taggedmp3(music / "9 latin1.mp3", 3,
              id3v2(3, {{"TPE1", '\x00' + testing_support::tocp1251("Кино")},
                        {"TIT2", '\x00' + testing_support::tocp1251("Звезда")}}),
              {});
    // Encoding byte 3 belongs to version 4 of the tag, hence the 4 here.
    taggedmp3(music / "10 utf8.mp3", 3, id3v2(4, {{"TPE1", "\x03Сплин"}, {"TIT2", "\x03Романс"}}),
              {});
    // Neither of the next two files is a recording: the count stays 7 for nine files in the
    // folder.
    testing_support::writebytes(music / "cover.jpg", bytesof("\xFF\xD8\xFF not a recording"));
    testing_support::writebytes(music / "notes.txt", bytesof("liner notes"));

    const ProgramRun run = zavconv({"-o", "out", "--trd", music.string()}, dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("3 broken.mp3: the recording is damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 of 7 recordings not written: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("cover.jpg"), std::string::npos) << run.err;
    const std::vector<std::string> expected = {"01 Kino - Gruppa krovi", "02 Akvarium - Gorod",
                                               "04 DDT - Rodina",        "05 Alisa - Trassa E95",
                                               "06 Kino - Zvezda",       "07 Splin - Romans"};
    EXPECT_EQ(testing_support::sortednames(dir / "out" / "result"), expected) << run.out;
    for (const std::string& folder : expected) {
        const std::string list = listed(dir / "out" / "result" / folder);
        EXPECT_NE(list.find("disk 1  \"" + folder + "\"  TIME: 00:03"), std::string::npos) << list;
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / "result" / folder / "disk1_2.trd"));
    }
    EXPECT_NE(run.out.find("Recording 7 of 7: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Track name: 01 Кино - Группа крови\n"), std::string::npos) << run.out;

    // Each folder is what the recording alone gives with that name, byte for byte.
    for (const auto& [recording, folder] : {std::pair{"1 flac.flac", "01 Kino - Gruppa krovi"},
                                            std::pair{"5 info.wav", "05 Alisa - Trassa E95"}}) {
        const std::filesystem::path alone = dir / "alone";
        // Both rounds write to the same folder, so what the first left must go; remove_all takes a
        // missing folder without error.
        std::filesystem::remove_all(alone);
        // -n gives the name with its album number, since the name is stored on the disk and would
        // otherwise make the bytes differ. A single recording goes straight into result, so the
        // paths below are relative to that.
        const ProgramRun single =
            zavconv({"-o", alone.string(), "--trd", "-n", folder, (music / recording).string()},
                    dir.path());
        ASSERT_EQ(single.status, 0) << single.err;
        for (const auto& each : std::filesystem::recursive_directory_iterator(alone / "result")) {
            if (each.is_regular_file()) {
                const auto relative = std::filesystem::relative(each.path(), alone / "result");
                EXPECT_EQ(testing_support::readbytes(each.path()),
                          testing_support::readbytes(dir / "out" / "result" / folder / relative))
                    << relative;
            }
        }
    }
}

// Order comes from the playlists, not the file names: c.wav is first, then a.wav. The numbers run
// on across the two lists, which makes b.wav 03, and the missing file takes the fourth place.
TEST_F(Album, PlaylistsNameTheirFilesInTheirOwnOrder) {
    const std::filesystem::path music = dir / "music";
    std::filesystem::create_directories(music / "side b");
    for (const char* name : {"a.wav", "b.wav", "side b/c.wav"}) {
        testing_support::writerecording(music / name,
                                        {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 11025, 1, 2});
    }
    // A .m3u in CP1251 with Windows separators; a .m3u8 in UTF-8 naming a file that is not there.
    testing_support::writebytes(
        music / "album.m3u",
        bytesof(testing_support::tocp1251("#EXTM3U\r\n#EXTINF:2,Кино - Печаль\r\nside b\\c.wav\r\n"
                                          "#EXTINF:2,Кино - Муравейник\r\na.wav\r\n")));
    testing_support::writebytes(music / "more.m3u8",
                                bytesof("#EXTINF:2,Цой - Кукушка\nb.wav\nmissing.wav\n"));

    // The program runs in another folder than the playlists', so their entries have to be looked
    // up beside the playlist.
    const ProgramRun run =
        zavconv({"-q", "-o", "out", (music / "album.m3u").string(), (music / "more.m3u8").string()},
                dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("missing.wav"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 of 4 recordings not written"), std::string::npos) << run.err;
    EXPECT_EQ(testing_support::sortednames(dir / "out" / "result"),
              (std::vector<std::string>{"01 Kino - Pechal", "02 Kino - Muraveinik",
                                        "03 Tsoi - Kukushka"}));
}

// An 8-bit mono wave of count samples of one value each, one after another.
Bytes steps(const std::vector<std::pair<std::uint8_t, std::size_t>>& runs) {
    Bytes samples;
    for (const auto& [value, count] : runs) {
        samples.insert(samples.end(), count, value);
    }
    return samples;
}

// The samples of the wave zavread makes of a folder's disks.
Bytes readback(const std::filesystem::path& folder, const std::filesystem::path& wave) {
    const ProgramRun run =
        zavread({"-q", "-o", wave.string(), folder.string()}, wave.parent_path());
    EXPECT_EQ(run.status, 0) << run.err;
    const Bytes bytes = testing_support::readbytes(wave);
    // A plain PCM wave has 44 bytes of headers before its samples: 12 of RIFF, 24 of fmt and 8 of
    // data. The file stays at wave for a caller to measure.
    return {bytes.begin() + 44, bytes.end()};
}

TEST_F(Album, CueSheetTracksAreCutToTheSample) {
    // Side A: tracks change at 00:01:30 (105 frames, 15,435 samples at 11,025 Hz) and at
    // 00:02:01; side B is one track. Taken as they stand, the disks hold the samples exactly.
    constexpr std::size_t FIRST = 105 * 147;
    // A cue frame is 1/75 s, 147 samples at 11,025 Hz. The third track starts at frame 151, sample
    // 22,197, so the second has 46 frames, 6,762 samples.
    constexpr std::size_t SECOND = (2 * 75 + 1) * 147 - FIRST;
    // Each track has a level of its own, so a cut one sample off puts a foreign byte at a track's
    // edge. The last 5,000 samples are no whole number of frames: that track has to end with the
    // file.
    const Bytes sidea = steps({{0x40, FIRST}, {0xC0, SECOND}, {0x80, 5000}});
    const Bytes sideb = steps({{0x20, 9000}});
    testing_support::writebytes(dir / "side a.wav", testing_support::makewave(sidea, 11025));
    testing_support::writebytes(dir / "side b.wav", testing_support::makewave(sideb, 11025));
    // Tracks without a PERFORMER take the one at the top; the Цой of track 3 does not carry over
    // to track 4. Times start again from zero with the second FILE.
    const std::string sheet =
        "PERFORMER \"Кино\"\r\nTITLE \"Звезда\"\r\n"
        "FILE \"side a.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n    TITLE \"Раз\"\r\n    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n    TITLE \"Два\"\r\n    INDEX 01 00:01:30\r\n"
        "  TRACK 03 AUDIO\r\n    TITLE \"Три\"\r\n"
        "    PERFORMER \"Цой\"\r\n    INDEX 01 00:02:01\r\n"
        "FILE \"side b.wav\" WAVE\r\n"
        "  TRACK 04 AUDIO\r\n    TITLE \"Четыре\"\r\n    INDEX 01 00:00:00\r\n";
    testing_support::writebytes(dir / "album.cue", bytesof(testing_support::tocp1251(sheet)));

    const ProgramRun run = zavconv({"-q", "album.cue"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = {"01 Kino - Raz", "02 Kino - Dva", "03 Tsoi - Tri",
                                               "04 Kino - Chetyre"};
    ASSERT_EQ(testing_support::sortednames(dir / "result"), expected);
    const std::vector<Bytes> tracks = {Bytes(sidea.begin(), sidea.begin() + FIRST),
                                       Bytes(sidea.begin() + FIRST, sidea.begin() + FIRST + SECOND),
                                       Bytes(sidea.begin() + FIRST + SECOND, sidea.end()), sideb};
    // The disks hold whole tracks of the floppy: what follows the recording is padding.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const Bytes back =
            readback(dir / "result" / expected[i], dir / ("track" + std::to_string(i)));
        // Must hold before the comparison, which would otherwise take a range past the end of
        // back.
        ASSERT_GE(back.size(), tracks[i].size()) << expected[i];
        EXPECT_EQ(Bytes(back.begin(), back.begin() + static_cast<long>(tracks[i].size())),
                  tracks[i])
            << expected[i];
    }
}

TEST_F(Album, CueSheetTracksOfARecordingToConvertAreCutAtItsOwnSamples) {
    // 44,100 Hz: the cut at 00:01:30 falls on sample 61,740 of the source, 15,435 at 11,025 Hz.
    testing_support::writerecording(dir / "vinyl.flac",
                                    {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 5});
    // The file starts with a UTF-8 byte order mark, which must not hide the first FILE. The
    // literal is split after \xBF because the F of FILE is a hex digit and would join the escape.
    testing_support::writebytes(dir / "vinyl.cue", bytesof("\xEF\xBB\xBF"
                                                           "FILE \"vinyl.flac\" WAVE\n"
                                                           "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                                           "TRACK 02 AUDIO\nINDEX 01 00:01:30\n"));
    const ProgramRun run = zavconv({"--dry-run", "vinyl.cue"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // With no titles the track takes its file's name. The plan counts one byte a sample: 15,435 up
    // to the cut, and 5 * 11,025 - 15,435 = 39,690 after it.
    EXPECT_NE(run.out.find("Track name: 01 vinyl\nWave length: 15435 bytes"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Track name: 02 vinyl\nWave length: 39690 bytes"), std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
}

TEST_F(Album, ACueSheetThatCannotBeUsedIsRefusedWithItsLine) {
    testing_support::writebytes(
        dir / "bad.cue", bytesof("FILE \"gone.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"));
    const ProgramRun run = zavconv({"bad.cue"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // The line is that of the FILE entry, where the missing recording is named, not of the track
    // that uses it.
    EXPECT_NE(run.err.find("bad.cue, line 1: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("gone.flac is not there"), std::string::npos) << run.err;
}

TEST_F(Album, DryRunPrintsEachPlanAndTheTotals) {
    // At 11,025 Hz only b is longer than one disk: 80 s are 882,000 samples. With a and c on a
    // disk each that makes 4 disks, two floppies to each, and 160 s or 02:40 in all.
    for (const auto& [name, seconds] :
         {std::pair{"a.flac", 50.0}, std::pair{"b.flac", 80.0}, std::pair{"c.flac", 30.0}}) {
        testing_support::writerecording(dir / name,
                                        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, seconds});
    }
    const ProgramRun run = zavconv({"--dry-run", "a.flac", "b.flac", "c.flac"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Recording 2 of 3: b.flac\nTrack name: 02 b\nWave length: 882000 "
                           "bytes\nWave rate: 11025 Hz\nWave time: 01:20\nTotal size: 2 ZAV-disks"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Album of 3 recordings: 4 disks, 8 floppies, 02:40\n"),
              std::string::npos)
        << run.out;
    // The border inside b: the tone at two thirds of full scale, RMS -6.5 dBFS in mono mix.
    std::smatch level;
    // The pattern starts at the one plan with 2 disks and skips whole lines, as few as it can, up
    // to the level. ASSERT, since level[1] is converted next.
    ASSERT_TRUE(
        std::regex_search(run.out, level,
                          std::regex("Total size: 2 ZAV-disks\n(?:.*\n)*?Last 50 ms of disk "
                                     "1: (-[0-9]+\\.[0-9]) dBFS\n")))
        << run.out;
    // 20 * log10(2/3) is -3.5 dB for the peak, and the RMS of a sine lies 3 dB lower: -6.5.
    EXPECT_NEAR(std::stod(level[1]), -6.5, 0.5);
    EXPECT_EQ(run.out.find("Last 50 ms of disk 2"), std::string::npos)
        << "no border after the last";
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));

    // A border in digital silence says so.
    testing_support::writebytes(dir / "quiet.wav",
                                testing_support::makewave(Bytes(900000, 128), 11025));
    // 128 is the zero line of unsigned 8-bit samples, and silence has no finite level in dB, hence
    // the word. 900,000 samples run past one disk, so that there is a border to report.
    const ProgramRun quiet = zavconv({"--dry-run", "quiet.wav"}, dir.path());
    EXPECT_NE(quiet.out.find("Last 50 ms of disk 1: silence\n"), std::string::npos) << quiet.out;
}

// The rate a folder's disk header holds, as zavread lists it.
int listedrate(const std::filesystem::path& folder) {
    const std::string list = listed(folder);
    std::smatch match;
    EXPECT_TRUE(std::regex_search(list, match, std::regex("  (\\d+) Hz  "))) << list;
    // 0 after a failed search lets the caller's comparison fail too, where stoi on an empty match
    // would throw.
    return match.empty() ? 0 : std::stoi(match[1]);
}

TEST_F(Album, FillAndTheAlbumsFitChooseTheRate) {
    // 100 s fill 2 disks at 11,025 Hz (1,102,500 samples): the fill takes 16,384 Hz, the highest
    // that still needs 2. With 50 s more, 3 disks hold the album at 16,384 Hz as well.
    testing_support::writerecording(dir / "long.flac",
                                    {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 100});
    // The short one needs 1 disk at 11,025 Hz (551,250 samples) and still 1 at 16,384 Hz
    // (819,200), so --fill takes it to the same rate as the long one.
    testing_support::writerecording(dir / "short.flac",
                                    {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 50});
    const ProgramRun filled =
        zavconv({"-q", "-o", "fill", "--fill", "long.flac", "short.flac"}, dir.path());
    ASSERT_EQ(filled.status, 0) << filled.err;
    EXPECT_EQ(listedrate(dir / "fill" / "result" / "01 long"), 16384);
    EXPECT_EQ(listedrate(dir / "fill" / "result" / "02 short"), 16384);

    // One rate serves the whole album: 2 disks for the long recording and 1 for the short one use
    // up the 3 allowed.
    const ProgramRun fitted =
        zavconv({"-o", "fit", "--fit", "3", "long.flac", "short.flac"}, dir.path());
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_NE(fitted.out.find("Album fitted into 3 disks at 16384 Hz"), std::string::npos)
        << fitted.out;
    EXPECT_EQ(listedrate(dir / "fit" / "result" / "01 long"), 16384);
    EXPECT_EQ(listedrate(dir / "fit" / "result" / "02 short"), 16384);

    // A recording starts on a disk of its own, so two of them need 2 disks at whatever rate,
    // though 150 s at 4,000 Hz are just 600,000 samples. An album that cannot fit gives status 2,
    // where a failed recording gives 1.
    const ProgramRun toomany = zavconv({"--fit", "1", "long.flac", "short.flac"}, dir.path());
    EXPECT_EQ(toomany.status, 2);
    EXPECT_NE(toomany.err.find("The album does not fit into 1 disk: at 4000 Hz it needs 2"),
              std::string::npos)
        << toomany.err;
}

struct Ebur128Deleter {
    // ebur128_destroy wants the address of the pointer so that it can null it; the parameter is a
    // local copy that serves for this.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, Ebur128Deleter>;

// The loudness of a wave's samples (8-bit unsigned, or whatever libsndfile reads), as a meter.
Meter measured(const std::filesystem::path& wave) {
    // libsndfile wants format zero when it opens a file for reading, hence the cleared struct.
    SF_INFO info{};
    SNDFILE* sound = sf_open(wave.string().c_str(), SFM_READ, &info);
    EXPECT_NE(sound, nullptr) << wave;
    // EBUR128_MODE_I makes the meter keep what integrated loudness needs; both global loudness
    // calls below depend on it.
    Meter meter(ebur128_init(static_cast<unsigned>(info.channels),
                             static_cast<unsigned long>(info.samplerate), EBUR128_MODE_I));
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t got = 0;
    // Counts are in frames, and 0 marks the end. Samples arrive as floats scaled to -1..1, so
    // 16-bit sources and 8-bit readbacks can be compared.
    while ((got = sf_readf_float(sound, block.data(), 4096)) > 0) {
        ebur128_add_frames_float(meter.get(), block.data(), static_cast<std::size_t>(got));
    }
    sf_close(sound);
    return meter;
}

double loudness(const Meter& meter) {
    double lufs = 0;
    ebur128_loudness_global(meter.get(), &lufs);
    return lufs;
}

TEST_F(Album, OneLoudnessForTheAlbumKeepsTheDifferences) {
    // Three songs 6 and 12 dB apart: the album reaches -16 LUFS as one programme, and each keeps
    // its distance from the others.
    const std::vector<std::pair<std::string, double>> songs = {
        {"loud.wav", 0.3}, {"middle.wav", 0.15}, {"quiet.wav", 0.075}};
    std::vector<Meter> before;
    std::vector<std::string> args = {"-o", "out", "--album-loudness", "-16"};
    for (const auto& [name, level] : songs) {
        testing_support::writerecording(
            dir / name, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 10, level, 1000});
        before.push_back(measured(dir / name));
        args.push_back(name);
    }
    const ProgramRun run = zavconv(args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Album loudness "), std::string::npos) << run.out;
    std::vector<Meter> after;
    // Folders are numbered in the order of args, so sorted names line up with songs and before.
    const std::vector<std::string> written = testing_support::sortednames(dir / "out" / "result");
    ASSERT_EQ(written.size(), 3U);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::filesystem::path wave = dir / ("back" + std::to_string(i) + ".wav");
        readback(dir / "out" / "result" / written[i], wave);
        after.push_back(measured(wave));
    }
    std::vector<ebur128_state*> states;
    for (const Meter& meter : after) {
        // The library takes plain pointers; after still owns the meters and must outlive them.
        states.push_back(meter.get());
    }
    double album = 0;
    // Measures the three as one programme, not as a mean of three results. By energy, 1, 1/4 and
    // 1/16 average to 0.4375, 3.6 dB under the loudest; so at -16 the songs lie near -12.4, -18.4
    // and -24.5 LUFS.
    ebur128_loudness_global_multiple(states.data(), states.size(), &album);
    std::cout << "album loudness " << album << " LUFS (target -16)\n";
    EXPECT_NEAR(album, -16, 0.5);
    for (std::size_t i = 1; i < songs.size(); ++i) {
        // Distances are taken from the first song, so a gain common to all drops out. A gain set
        // for each song by itself would bring kept near 0.
        const double wanted = loudness(before[i]) - loudness(before[0]);
        const double kept = loudness(after[i]) - loudness(after[0]);
        std::cout << songs[i].first << " " << wanted << " dB from the loudest before, " << kept
                  << " after\n";
        EXPECT_NEAR(kept, wanted, 0.2) << songs[i].first;
    }
}

// An audiobook of 101 chapters with the same tags: every recording keeps a folder of its own,
// numbered as wide as the count needs (001 ... 101), in folders, names and headers alike.
TEST_F(Album, PastNinetyNineRecordingsEachKeepsItsOwnFolder) {
    std::string playlist;
    for (int chapter = 1; chapter <= 101; ++chapter) {
        const std::string file = "chapter" + std::to_string(chapter) + ".wav";
        // Every sample of a chapter has the chapter's number as its value, which fits a byte and
        // shows later whose samples a folder holds.
        testing_support::writebytes(
            dir / file,
            testing_support::makewave(Bytes(2000, static_cast<std::uint8_t>(chapter)), 11025));
        // The same text for each entry: without the number in front all 101 would want one folder.
        playlist += "#EXTINF:1,Author - Chapter\n" + file + "\n";
    }
    testing_support::writebytes(dir / "book.m3u", bytesof(playlist));
    const ProgramRun run = zavconv({"-q", "-o", "out", "book.m3u"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Three digits keep text order and chapter order alike; with two, 100 would sort before 11.
    const std::vector<std::string> folders = testing_support::sortednames(dir / "out" / "result");
    ASSERT_EQ(folders.size(), 101U);
    EXPECT_EQ(folders.front(), "001 Author - Chapter");
    EXPECT_EQ(folders[99], "100 Author - Chapter");
    EXPECT_EQ(folders.back(), "101 Author - Chapter");
    for (const int chapter : {1, 101}) {
        const std::string folder = folders[static_cast<std::size_t>(chapter - 1)];
        EXPECT_NE(listed(dir / "out" / "result" / folder).find("\"" + folder + "\""),
                  std::string::npos);
        const Bytes back = readback(dir / "out" / "result" / folder,
                                    dir / ("back" + std::to_string(chapter) + ".wav"));
        EXPECT_EQ(back.at(1000), chapter) << folder << " holds its own chapter";
    }
}

// A cue sheet's track that fails is named by its number and title in its file, in its heading
// and in the summary.
TEST_F(Album, ACueSheetsFailedTrackIsNamedByItsNumberAndTitle) {
    testing_support::writebytes(dir / "good.wav",
                                testing_support::makewave(Bytes(20000, 0x40), 11025));
    // Just the letter x, with no wave header, so both tracks cut from this file fail.
    testing_support::writebytes(dir / "rip.wav", Bytes(5000, 'x'));
    // The third track has no TITLE, so it goes by its number and the file's name, 03 rip.
    testing_support::writebytes(
        dir / "album.cue",
        bytesof("FILE \"good.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\n"
                "FILE \"rip.wav\" WAVE\nTRACK 02 AUDIO\nTITLE \"Two\"\nINDEX 01 00:00:00\n"
                "TRACK 03 AUDIO\nINDEX 01 00:00:10\n"));
    const ProgramRun run = zavconv({"--dry-run", "album.cue"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("2 of 3 recordings not written: rip.wav (track 2: Two), rip.wav "
                           "(track 3: 03 rip)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("Recording 1 of 3: good.wav (track 1: One)\n"), std::string::npos)
        << run.out;
}

} // namespace
