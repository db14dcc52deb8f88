// The zavconv program: its command line, the disks and TR-DOS images it writes, its refusals.
#include "resultreader.h"
#include "testfiles.h"
#include "zav/format/diskheader.h"
#include "zavconvrun.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <fstream>

using testing_support::Bytes;
using testing_support::ProgramRun;
using testing_support::TempDir;

namespace {

// A text field of a disk header.
std::string field(const Bytes& header, std::size_t offset, std::size_t size) {
    // Bytes come back as they stand on the disk, padding included and with no decoding, so callers
    // compare against the padded text. The header must hold at least offset + size bytes; nothing
    // here checks it.
    return std::string(header.begin() + static_cast<std::ptrdiff_t>(offset),
                       header.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// Sample bytes on one full disk, both halves together: 80 tracks of 10240 bytes. A wave of 2 *
// DISK + 1000 bytes therefore takes three disks.
constexpr std::size_t DISK = 819200;

// A wave whose data chunk claims datasize bytes; only the samples given are in the file.
Bytes claimingwave(std::uint32_t datasize, const Bytes& samples) {
    // The wave starts out consistent and only its data size is then overwritten, so the claim and
    // the contents disagree in that one field.
    Bytes wave = testing_support::makewave(samples, 11025);
    // In a plain 44-byte wave header the data chunk's size follows 12 bytes of RIFF, 24 bytes of
    // fmt and the four letters "data", which puts it at 40.
    const std::size_t sizefield = 40;
    for (int i = 0; i < 4; ++i) {
        // Least significant byte first, as RIFF stores numbers: 2457600 is 0x258000 and goes in as
        // 00 80 25 00.
        wave[sizefield + i] = static_cast<std::uint8_t>(datasize >> (8 * i));
    }
    // Brings a tiny wave up to 256 bytes with zeros: 100 samples give 144 bytes, which grow to
    // 256. The larger waves made here keep their length, because the maximum picks their own size.
    wave.resize(std::max<std::size_t>(wave.size(), 256), 0);
    return wave;
}

// Every test gets its own temporary folder holding three.wav and runs the program with that folder
// as the current one, so relative names on the command line resolve there and no output is shared
// between tests.
class Zavconv : public ::testing::Test {
protected:
    void SetUp() override {
        // 1639400 bytes: two full disks and 1000 bytes on a third. The expected length, time and
        // disk count in the tests depend on this size, and "--disk 4" is refused because of it.
        samples = testing_support::randombytes(2 * DISK + 1000, 7);
        testing_support::writebytes(dir / "three.wav", testing_support::makewave(samples, 11025));
    }
    // Where a run without -o puts a half. Runs given -o build their own path, since their result
    // folder lies below the folder named.
    std::filesystem::path disk(int n, int half) const {
        return testing_support::halfpath(dir / "result", n, half);
    }

    TempDir dir;
    Bytes samples;
};

// One command line that must be refused. The name becomes part of the test's name, so it must be
// unique and made of letters and digits; the message needs to be only a part of what the program
// prints.
struct Refusal {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

// The fixture writes three.wav for each row too, but more.wav, a.wav and b.wav do not exist. Those
// rows must be refused for their options, not for a file that cannot be opened.
class ZavconvRefusal : public Zavconv, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ZavconvRefusal, IsAUsageErrorThatWritesNothing) {
    const ProgramRun run = zavconv(GetParam().args, dir.path());
    // Status 2 means the request or the input's format is refused; failures of the system, such as
    // a missing file or a failed write, give 1 in the tests below.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Exactly one newline: the refusal is a single line, with no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The refusal must come before the output folder is created, not merely before the first disk
    // is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
}

// Several rows sit just past a limit: disk 257 where a header byte numbers 256 disks, rate 65536
// where two bytes hold up to 65535, 33 letters for a 32-byte name, and "TIME: 100:00" with 12
// characters for an 11-byte field. Disk 4 is a valid number but three.wav fills three disks, so
// that row needs the wave's length. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ZavconvRefusal,
    ::testing::Values(
        Refusal{"NoWave", {}, "no wave given"},
        Refusal{"DiskOfAnAlbum",
                {"-d", "1", "three.wav", "more.wav"},
                "--disk picks a disk of one recording; an album writes every disk of each"},
        Refusal{"NameOfAnAlbum",
                {"-n", "Mine", "three.wav", "more.wav"},
                "--name names one recording; an album's names come from the tags, shaped with "
                "--names"},
        Refusal{"StartOfAnAlbum",
                {"--start", "1", "three.wav", "more.wav"},
                "--start and --end cut one recording: not with an album"},
        Refusal{"UnknownNameField",
                {"--names", "{n} {genre}", "three.wav", "more.wav"},
                "--names takes a pattern of {n}, {artist}, {title}, {album} and {file}"},
        Refusal{"FillAndFit",
                {"--fill", "--fit", "2", "three.wav"},
                "--fill and --fit both choose the rate"},
        Refusal{"AlbumLoudnessAndGain",
                {"--album-loudness", "-16", "--gain", "3", "a.wav", "b.wav"},
                "--album-loudness sets the level itself"},
        Refusal{"UnknownOption", {"--frobnicate", "three.wav"}, "unknown option --frobnicate"},
        Refusal{"DiskZero", {"-d", "0", "three.wav"}, "--disk takes a disk number from 1 to 256"},
        Refusal{"DiskPastTheByte", {"--disk", "257", "three.wav"}, "from 1 to 256, not \"257\""},
        Refusal{"DiskNotANumber", {"-d", "two", "three.wav"}, "--disk takes"},
        Refusal{"DiskPastTheWave", {"-d", "4", "three.wav"}, "--disk 4 is past the end"},
        Refusal{
            "RateTooHigh", {"-r", "65536", "three.wav"}, "--rate takes a number from 0 to 65535"},
        Refusal{"RateNegative", {"--rate", "-1", "three.wav"}, "--rate takes"},
        Refusal{"RateWithLetters", {"-r", "12ab", "three.wav"}, "--rate takes"},
        Refusal{"NameTooLong",
                {"-n", std::string(33, 'n'), "three.wav"},
                "the track name is longer than its 32"},
        Refusal{"TimeTooLong",
                {"--time", "TIME: 100:00", "three.wav"},
                "the time text is longer than its 11"},
        Refusal{"MissingValue", {"three.wav", "-d"}, "option -d needs a value"},
        Refusal{"MissingLongValue", {"three.wav", "--disk"}, "option --disk needs a value"},
        // The option named is the one that is unknown, not the one before it; a negative value
        // written apart from an option whose value is optional says how to write it.
        Refusal{"NegativeValueApart",
                {"--trim-silence", "-40", "three.wav"},
                "unknown option -4 (in \"-40\"); its value is written --trim-silence=-40"},
        Refusal{"NegativeAfterAFlag", {"-q", "-40", "three.wav"}, "unknown option -4 (in \"-40\")"},
        Refusal{"ValueTakenAsRecording",
                {"--highpass", "40", "three.wav"},
                "\"40\" was taken as a recording: a value of --highpass is written --highpass=40"},
        Refusal{"ValueForAFlag", {"--trd=yes", "three.wav"}, "option --trd takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two junk files differ in length, one shorter and one longer than a few hundred bytes, and
// must get the same answer. A file that is missing altogether is a different kind of failure, with
// status 1 and the system's own reason.
TEST_F(Zavconv, RefusesFilesThatAreNotWaves) {
    testing_support::writebytes(dir / "short.wav", Bytes(100, 'R'));
    testing_support::writebytes(dir / "junk.wav", Bytes(1000, 'R'));
    for (const char* name : {"short.wav", "junk.wav"}) {
        const ProgramRun run = zavconv({name}, dir.path());
        EXPECT_EQ(run.status, 2);
        // The whole of the error output is compared, so an extra line or another prefix fails the
        // test.
        EXPECT_EQ(run.err, std::string("zavconv: ") + name + ": Format not recognised.\n");
    }
    const ProgramRun missing = zavconv({"missing.wav"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "zavconv: Cannot open missing.wav: No such file or directory\n");
}

// Junk named .mp3, bare or behind an ID3 tag: one line of zavconv's own, even under -q, and not
// a word from the decoders.
TEST_F(Zavconv, JunkNamedMp3IsOneLine) {
    // An ID3v2 tag header of ten bytes whose four size bytes are zero: the tag is empty, and the
    // noise begins directly after it, where the first audio frame would be expected.
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    const Bytes noise = testing_support::randombytes(5000, 9);
    tagged.insert(tagged.end(), noise.begin(), noise.end());
    testing_support::writebytes(dir / "junk.mp3", testing_support::randombytes(20000, 8));
    testing_support::writebytes(dir / "tagged.mp3", tagged);
    // The reasons differ because the tag alone makes the second file pass for MPEG audio, so it is
    // turned down later, when no frame decodes; the bare noise is not recognised at all.
    for (const auto& [name, reason] :
         {std::pair{"junk.mp3", "Format not recognised."},
          std::pair{"tagged.mp3", "not a recording that can be read: it starts as MPEG audio "
                                  "does, but no frame of it decodes"}}) {
        const ProgramRun run = zavconv({"-q", name}, dir.path());
        EXPECT_EQ(run.status, 2);
        // Equality, not a search: a message that a decoding library printed to the error output
        // itself would show up here.
        EXPECT_EQ(run.err, std::string("zavconv: ") + name + ": " + reason + "\n");
    }
}

TEST_F(Zavconv, InfoQuietHelpAndVersion) {
    const ProgramRun info = zavconv({"-i", "three.wav"}, dir.path());
    EXPECT_EQ(info.status, 0);
    // 1639400 bytes at 11025 a second last 148.7 seconds, shown cut down to 02:28, while the disk
    // count is rounded up from just over 2 to 3.
    EXPECT_EQ(info.out, "Wave length: 1639400 bytes\nWave rate: 11025 Hz\nWave time: 02:28\n"
                        "Total size: 3 ZAV-disks\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));

    // Disk 3 holds only 1000 samples, yet its second half must still be written out to the eighth
    // file.
    const ProgramRun quiet = zavconv({"-q", "-d", "3", "three.wav"}, dir.path());
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
    EXPECT_TRUE(std::filesystem::exists(disk(3, 2) / "ZAV_DISK.$8"));

    const ProgramRun help = zavconv({"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zavconv [options] RECORDING..."), std::string::npos);
    // rfind with position 0 can match only at the start of the text, so this tests a prefix and
    // leaves the version number open.
    for (const char* option : {"--version", "-V"}) {
        const ProgramRun version = zavconv({option}, dir.path());
        EXPECT_EQ(version.status, 0) << option;
        EXPECT_EQ(version.out.rfind("zavconv ", 0), 0u) << option;
    }
}

// -n and -t in Cyrillic: the header carries them in Latin letters, cut to the field, and one
// line says what it carries; a text the header carries as typed gets no line.
TEST_F(Zavconv, CyrillicTextsAreCarriedInLatinLetters) {
    // One run's text options with what must reach the disk and the report. Both are checked
    // because the report has to tell what the header really holds, after the change of letters and
    // the cut.
    struct Case {
        std::vector<std::string> texts;
        std::string name;  // the header's 32 bytes, the padding left out
        std::string lines; // what the report says of them
    };
    // The third name grows to more than 32 letters, as one Щ becomes four, and is cut after "("; a
    // Latin name of 33 letters is refused instead. "VREMIA 3:40" fills the 11-byte time field
    // exactly. In a word of capitals the added letters are capitals too: EZHIK, but Shchuka. The
    // last case changes nothing and so expects no line.
    const Case cases[] = {
        {{"-n", "Кино - Группа крови"},
         "Kino - Gruppa krovi",
         "Track name on the disk: Kino - Gruppa krovi\n"},
        {{"-n", "ЁЖИК в тумане, съёмка"},
         "EZHIK v tumane, sieemka",
         "Track name on the disk: EZHIK v tumane, sieemka\n"},
        {{"-n", "Щука, щи и борщ: 1991 (ремикс)", "-t", "ВРЕМЯ 3:40"},
         "Shchuka, shchi i borshch: 1991 (",
         "Track name on the disk: Shchuka, shchi i borshch: 1991 (\n"
         "Time on the disk: VREMIA 3:40\n"},
        {{"-n", "Side A"}, "Side A", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.texts;
        // One disk is enough to see the header. All cases write to the same folder, so each run
        // replaces the disk of the one before.
        args.insert(args.end(), {"-d", "1", "-o", "named", "three.wav"});
        const ProgramRun run = zavconv(args, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        // The lines about the texts stand between the total, which ends in "ZAV-disks" and a
        // newline (10 characters), and the first "Disk 1: ". Cutting at both ends leaves just
        // those lines, or nothing.
        const std::string carried = run.out.substr(0, run.out.find("Disk 1: "));
        EXPECT_EQ(carried.substr(carried.find("ZAV-disks\n") + 10), c.lines) << c.name;
        const auto disk = testing_support::readdiskfolders(dir / "named" / "result", 1);
        const std::string field(disk.header.begin() + offsetof(zav::ZavHeader, name),
                                disk.header.begin() + offsetof(zav::ZavHeader, name) +
                                    zav::TRACK_NAME_BYTES);
        // Strips the trailing spaces that fill the field but keeps those between words. A field of
        // spaces alone would give an empty string, since npos + 1 is 0.
        EXPECT_EQ(field.substr(0, field.find_last_not_of(' ') + 1), c.name);
    }
}

TEST_F(Zavconv, WritesEveryDiskWithTheTextsGiven) {
    // A regular file stands where "file/out" needs a folder, so creating the output folder fails
    // with the system's reason and status 1.
    testing_support::writebytes(dir / "file", Bytes{1});
    const ProgramRun blocked = zavconv({"-o", "file/out", "three.wav"}, dir.path());
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "zavconv: Cannot create folder " + testing_support::native("file/out") +
                               ": Not a directory\n");

    // The é arrives as two UTF-8 bytes and must be stored as the single byte E9, so the name takes
    // 4 bytes and 28 spaces fill its 32. The time text of 7 characters is filled with 4.
    const ProgramRun again =
        zavconv({"-n", "Caf\xC3\xA9", "-t", "TIME: 9", "-r", "22050", "-o", "out", "three.wav"},
                dir.path());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Disk 3: " + testing_support::native("out/result/disk3_1") + ", " +
                             testing_support::native("out/result/disk3_2") + "\n"),
              std::string::npos)
        << again.out;
    for (int n = 1; n <= 3; ++n) {
        const Bytes header = testing_support::readdiskfolders(dir / "out" / "result", n).header;
        // The header counts disks from 0, folders and options from 1: disk3_1 carries index 2.
        EXPECT_EQ(header[offsetof(zav::ZavHeader, diskindex)], n - 1);
        EXPECT_EQ(field(header, offsetof(zav::ZavHeader, name), zav::TRACK_NAME_BYTES),
                  "Caf\xE9" + std::string(28, ' '));
        EXPECT_EQ(field(header, offsetof(zav::ZavHeader, time), zav::TIME_BYTES), "TIME: 9    ");
        // The rate is split over two bytes: 22050 is 0x5622, so 0x22 goes in the low one and 0x56
        // in the high one.
        EXPECT_EQ(header[offsetof(zav::ZavHeader, ratelow)], 0x22);
        EXPECT_EQ(header[offsetof(zav::ZavHeader, ratehigh)], 0x56);
    }
    // The third disk's 1000 samples lie at the start of its first half, so the last byte of the
    // second half's last file can only be padding.
    const Bytes last =
        testing_support::readbytes(dir / "out" / "result" / "disk3_2" / "ZAV_DISK.$8");
    EXPECT_EQ(last.back(), samples.back()); // the last disk is padded with its last sample
}

// Reads a TR-DOS image back field by field and compares every file with its Hobeta file.
TEST_F(Zavconv, TrdImagesHoldTheHobetaFiles) {
    // Disk 2 is a full one, so both halves have their greatest size: 1600 sectors of samples and
    // one more, 1601 in all. The figures below follow from that.
    const ProgramRun run = zavconv({"--trd", "-d", "2", "three.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(testing_support::native("result/disk2_1.trd") + ", " +
                           testing_support::native("result/disk2_2.trd")),
              std::string::npos);
    for (int half = 1; half <= 2; ++half) {
        SCOPED_TRACE(half);
        // The image lies beside the half's folder under the same name, and the folder is written
        // as well, which makes the comparison possible.
        const Bytes image = testing_support::readbytes(disk(2, half).string() + ".trd");
        // 80 tracks on two sides with 16 sectors of 256 bytes.
        ASSERT_EQ(image.size(), 655360u);
        // Sector 8 of track 0 describes the disk; the eight sectors before it hold the catalogue.
        const std::uint8_t* info = image.data() + 8 * 256;
        EXPECT_EQ(info[0], 0);
        // Files begin on logical track 1, so 1601 sectors end at track 101, sector 1: 1601 / 16 is
        // 100, plus 1, and the remainder is 1.
        EXPECT_EQ(info[0xE1], 1601 % 16);     // first free sector
        EXPECT_EQ(info[0xE2], 1 + 1601 / 16); // first free track
        EXPECT_EQ(info[0xE3], 0x16);          // 80 tracks, two sides
        EXPECT_EQ(info[0xE4], 8);             // files
        // Of 160 logical tracks the first is the system's, leaving 159 * 16 = 2544 sectors for
        // files; 943 stay free.
        EXPECT_EQ(info[0xE5] | info[0xE6] << 8, 2544 - 1601);
        EXPECT_EQ(info[0xE7], 0x10); // TR-DOS
        EXPECT_EQ(std::string(info + 0xF5, info + 0xFD), "ZAV2_" + std::to_string(half) + "  ");

        // A running sector number over the whole image, moved on by each file's length. It shows
        // that the files lie one after another with no gaps.
        int position = 16; // logical track 1, sector 0
        for (int k = 1; k <= 8; ++k) {
            const Bytes hobeta =
                testing_support::readbytes(disk(2, half) / ("ZAV_DISK.$" + std::to_string(k)));
            const std::uint8_t* entry = image.data() + (k - 1) * 16;
            // A Hobeta header begins with the same 13 bytes as a catalogue entry. After them the
            // two differ: the sector count is at 13 in the entry and at 14 in the Hobeta header.
            EXPECT_TRUE(std::equal(entry, entry + 13, hobeta.begin()))
                << "name, type, start, length of $" << k;
            EXPECT_EQ(entry[13], hobeta[14]);
            EXPECT_EQ(entry[15] * 16 + entry[14], position);
            // The first 17 bytes of a Hobeta file are its header; the rest must equal the image's
            // sectors from this file's position on.
            EXPECT_TRUE(
                std::equal(hobeta.begin() + 17, hobeta.end(), image.begin() + position * 256))
                << "sectors of $" << k;
            position += hobeta[14];
        }
        // A zero in the first byte of an entry marks the end of a TR-DOS catalogue.
        EXPECT_EQ(image[8 * 16], 0) << "the catalogue ends after eight files";
    }
}

TEST_F(Zavconv, ConvertsWavesLongerThanThePlan) {
    // 22 full disks and 10 bytes make 23 disks, more than the header's track plan has entries for.
    const Bytes longsamples = testing_support::randombytes(22 * DISK + 10, 9);
    testing_support::writebytes(dir / "long.wav", testing_support::makewave(longsamples, 44100));
    const ProgramRun run = zavconv({"-q", "long.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes header = testing_support::readdiskfolders(dir / "result", 23).header;
    EXPECT_EQ(header[offsetof(zav::ZavHeader, diskindex)], 22);
    const auto plan = header.begin() + offsetof(zav::ZavHeader, trackplan);
    // Each entry stands for a full disk. The last disk uses a single track, but no entry describes
    // it.
    EXPECT_TRUE(std::all_of(plan, plan + zav::PLAN_ENTRIES, [](auto b) { return b == 80; }));
    // $1 opens with the disk header, and the samples begin in $2, after its 17 Hobeta bytes. Just
    // ten of them belong to the recording here.
    const Bytes body = testing_support::readbytes(disk(23, 1) / "ZAV_DISK.$2");
    EXPECT_TRUE(std::equal(longsamples.begin() + 22 * DISK, longsamples.end(), body.begin() + 17));
}

TEST_F(Zavconv, RefusesMoreDisksThanTheHeaderCanNumber) {
    // The samples a hole of zero bytes that takes no room.
    testing_support::writebytes(dir / "huge.wav", claimingwave(256 * DISK + 1, Bytes(100, 1)));
    // One byte more than 256 disks hold, and the file is stretched to the full claimed length, so
    // the run meets the limit on disks and not the case of a wave shorter than its header says.
    std::filesystem::resize_file(dir / "huge.wav", 44 + 256ull * DISK + 1);
    const ProgramRun run = zavconv({"huge.wav"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("fills 257 disks, but disk headers number only 256"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
}

// Three disks announced, one and a few bytes held: two disks, the second padded, and the
// warning says so; the window counts the same disks.
TEST_F(Zavconv, AWaveShorterThanItsHeaderSaysGivesTheDisksItsBytesFill) {
    // The 819205 samples are odd in number, so the file ends with a RIFF pad byte. As the header
    // claims more, that byte counts as a sample too, which is why the warning speaks of 819206.
    testing_support::writebytes(dir / "cut.wav", claimingwave(3 * DISK, Bytes(DISK + 5, 3)));
    const ProgramRun run = zavconv({"cut.wav"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "zavconv: warning: cut.wav: its header announces 2457600 sample bytes, "
                       "1638394 more than the file holds; the disks hold the 819206 there are\n");
    EXPECT_NE(run.out.find("Total size: 2 ZAV-disks"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(disk(2, 2) / "ZAV_DISK.$8"));
    EXPECT_FALSE(std::filesystem::exists(disk(3, 1)));
    const Bytes header = testing_support::readdiskfolders(dir / "result", 2).header;
    // Entry 1 belongs to disk 2. The plan has to follow the bytes present: the claimed size would
    // have made this disk a full one of 80 tracks.
    EXPECT_EQ(header[offsetof(zav::ZavHeader, trackplan) + 1], 1); // one track on disk 2
}

TEST_F(Zavconv, AWaveShortOfItsLastDiskIsPaddedWithAWarning) {
    // Here the claimed and the real length both need two disks, so the disk count does not change
    // and only the padding and the reported length show the difference.
    const Bytes present = testing_support::randombytes(900000, 5);
    testing_support::writebytes(dir / "short.wav", claimingwave(1000000, present));
    const ProgramRun run = zavconv({"short.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "zavconv: warning: short.wav: its header announces 1000000 sample bytes, "
                       "100000 more than the file holds; the disks hold the 900000 there are\n");
    EXPECT_NE(run.out.find("Wave length: 900000 bytes"), std::string::npos) << run.out;
    // The recording's last bytes, then its last sample again to the disk's end.
    const Bytes stored = testing_support::readdiskfolders(dir / "result", 2).samples;
    // 900000 - 819200 = 80800 bytes of the recording lie on disk 2; from there on everything
    // repeats the last one.
    EXPECT_TRUE(std::equal(present.begin() + DISK, present.end(), stored.begin()));
    EXPECT_TRUE(std::all_of(stored.begin() + (present.size() - DISK), stored.end(),
                            [&](std::uint8_t b) { return b == present.back(); }));
}

// The scan reads only the low 16 bits of the rate: a rate above what a disk header holds would
// come out as another rate (96,000 Hz as 30,464), so such a wave is resampled.
TEST_F(Zavconv, AnEightBitWaveAboveTheHeadersRateIsResampled) {
    // One second of sound, so the time must still read 00:01 after the rate has changed; a wrong
    // rate would show in the time as well.
    testing_support::writebytes(
        dir / "fast.wav", testing_support::makewave(testing_support::randombytes(96000, 4), 96000));
    const ProgramRun info = zavconv({"--info", "fast.wav"}, dir.path());
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Wave rate: 11025 Hz"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Wave time: 00:01"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Converted from 96000 Hz"), std::string::npos) << info.out;
}

// A full disk (a shell's file-size limit) is a write failure naming the file, whether the
// samples are copied from the wave or pass through memory for an image.
TEST_F(Zavconv, AFullDiskIsAWriteFailure) {
    SKIP_UNLESS_POSIX("a full disk made with a shell's file-size limit (ulimit -f)");
    // The first list is written with its type so that the compiler can deduce the type of the
    // second, which is given in bare braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-q", "three.wav"}, {"-q", "--trd", "three.wav"}}) {
        // The limit is set in the shell that starts the program. Going over it raises a signal
        // that ends a process by default, so status 1 with a message shows that the failed write
        // itself was handled.
        const ProgramRun run =
            testing_support::runprogram(ZAVCONV_PATH, args, dir.path(), "ulimit -f 100; ");
        // args[1] differs between the two runs, "three.wav" or "--trd", and so tells which one
        // failed.
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_EQ(run.err.rfind("zavconv: Cannot write ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(": File too large\n"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

} // namespace
