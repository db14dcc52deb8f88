// zavread: ZAV disks from result folders, TR-DOS and SCL images and transfer files back into the
// wave they were made from, and every refusal of a set that is not one recording or not whole.
#include "imagereader.h"
#include "programrun.h"
#include "resultreader.h"
#include "testfiles.h"
#include "zav/read/diskset.h"
#include "zav/read/sourcesearch.h"
#include "zav/read/volume.h"
#include "zav/write/diskprep.h"
#include "zavread/wavename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

using testing_support::Bytes;
using testing_support::StoredFile;
using testing_support::TempDir;

namespace {

// Sample bytes on a full disk, half of them on each side folder. Multiples of it mark where one
// disk's samples end and the next begin.
constexpr std::size_t DISK = 819200;
// The unit a set is read back in: 80 of these make a disk, and the last disk ends on a whole one.
// A wave that comes back is therefore up to 10239 bytes longer than the original.
constexpr std::size_t TRACK = 10240;
// Size of a wave header with a 16-byte fmt chunk directly followed by the data chunk; readwave
// checks that the file has this layout before relying on it.
constexpr std::size_t HEADER = 44;
constexpr std::uint32_t RATE = 11025;

testing_support::ProgramRun zavread(const std::vector<std::string>& args,
                                    const std::filesystem::path& folder) {
    return testing_support::runprogram(ZAVREAD_PATH, args, folder);
}

std::uint32_t le32(const Bytes& bytes, std::size_t at) {
    // The top byte is widened before the shift because an int cannot hold a value of 128 or more
    // moved up by 24 bits; the lower three fit. Four bytes must be present from at on.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// A wave zavread wrote, read with no help from the library.
struct ReadWave {
    // The title stays empty when the wave has no LIST chunk.
    std::uint32_t rate;
    Bytes samples;
    std::string title; // the LIST INFO INAM text
};

// Fields are taken from fixed offsets, so any other order of chunks fails the checks. The checks
// do not stop the function, so callers first assert that zavread succeeded and a wave is there.
ReadWave readwave(const std::filesystem::path& file) {
    const Bytes bytes = testing_support::readbytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own 8 bytes; together they must cover the whole file, the LIST
    // chunk included.
    EXPECT_EQ(le32(bytes, 4) + 8, bytes.size());
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 16), 16u);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1); // PCM
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 1); // mono
    EXPECT_EQ(bytes[34] | bytes[35] << 8, 8); // bits
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    ReadWave wave;
    wave.rate = le32(bytes, 24);
    const std::size_t size = le32(bytes, 40);
    wave.samples.assign(bytes.begin() + HEADER, bytes.begin() + HEADER + size);
    // A chunk of odd length is followed by a pad byte that its size does not count, so the next
    // chunk starts one byte further on.
    const std::size_t list = HEADER + size + (size & 1u);
    if (list < bytes.size()) {
        EXPECT_EQ(std::string(bytes.begin() + list, bytes.begin() + list + 4), "LIST");
        EXPECT_EQ(std::string(bytes.begin() + list + 8, bytes.begin() + list + 16), "INFOINAM");
        // The text begins 20 bytes into the chunk: LIST, its size, INFO, INAM and the text's size
        // take 4 each. It is read up to its terminating zero.
        wave.title = reinterpret_cast<const char*>(bytes.data() + list + 20);
    }
    return wave;
}

// The samples a set of disks gives back: the wave's, padded to a whole track with the last one.
Bytes padded(Bytes samples) {
    // Taken before the resize, when the last element is still the wave's own. The samples must not
    // be empty.
    const std::uint8_t last = samples.back();
    // Rounds up to whole tracks: 300001 bytes become 30 tracks, 307200 bytes. A length that is
    // already a whole number of tracks stays as it is.
    samples.resize((samples.size() + TRACK - 1) / TRACK * TRACK, last);
    return samples;
}

std::vector<std::string> imagesof(const std::filesystem::path& result, int disks,
                                  const char* ending) {
    // Both halves of disk 1 come first, then those of disk 2 and so on. The ending includes its
    // dot, and nothing checks that the files exist.
    std::vector<std::string> images;
    for (int disk = 1; disk <= disks; ++disk) {
        for (int half = 1; half <= 2; ++half) {
            images.push_back(testing_support::halfpath(result, disk, half).string() + ending);
        }
    }
    return images;
}

// Transfer files of every disk, written by the library's own transfer writer as a Save would.
std::vector<std::string> transfersof(const std::filesystem::path& wave, const std::string& name,
                                     int disks, const std::filesystem::path& folder) {
    // The wave is loaded once and then saved once per disk. This goes through the library itself,
    // because zavconv is not used for transfer files here.
    zav::DiskPrep prep;
    prep.loadwave(wave);
    std::vector<std::string> files;
    for (int disk = 1; disk <= disks; ++disk) {
        // Each disk gets its own file name, so that the whole set lies side by side and can be
        // given to zavread in one command.
        const auto file = folder / ("tempdisk" + std::to_string(disk) + ".dat");
        EXPECT_TRUE(prep.savetransfer(file, {name, "TIME: 1:00", std::to_string(RATE)}, disk));
        files.push_back(file.string());
    }
    return files;
}

// A TR-DOS image of one half written another way: a BASIC file first, then the eight files in
// reverse order from track 20, the catalogue in that order.
Bytes othertrd(const std::vector<StoredFile>& files) {
    // The image differs from zavconv's in order, position and content while holding the same eight
    // files, so a reader has to go by the catalogue and not by fixed places.
    constexpr std::size_t SECTOR = 256;
    Bytes image(655360, 0);
    std::size_t entry = 0;
    // Counted in sectors from the start of the image: track 20, sector 0 is 320.
    std::size_t next = 20 * 16;
    // Writes one 16-byte catalogue entry and the file's sectors, then moves both counters on.
    // Names must have 8 characters, and numbers of two bytes go in low byte first.
    const auto add = [&](const StoredFile& file) {
        std::uint8_t* at = image.data() + entry++ * 16;
        std::memcpy(at, file.name.data(), 8);
        at[8] = static_cast<std::uint8_t>(file.type);
        at[9] = file.start & 0xFF;
        at[10] = file.start >> 8;
        at[11] = file.length & 0xFF;
        at[12] = file.length >> 8;
        at[13] = static_cast<std::uint8_t>(file.sectors);
        at[14] = next % 16;
        at[15] = static_cast<std::uint8_t>(next / 16);
        // With the extra file and a full half, the last sector used is below 320 + 2 + 1601 =
        // 1923, well inside the image's 2560.
        std::copy(file.body.begin(), file.body.end(), image.begin() + next * SECTOR);
        next += file.sectors;
    };
    // A file unrelated to ZAV in the first entry: 300 bytes long, in two sectors.
    add({"boot    ", 'B', 10, 300, 2, Bytes(512, 0x3A)});
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        add(*file);
    }
    // Only the disk type, the file count and the TR-DOS mark are filled in. The free-space fields
    // and the label stay zero, so reading must not depend on them.
    image[8 * SECTOR + 0xE3] = 0x16; // 80 tracks, two sides
    image[8 * SECTOR + 0xE4] = static_cast<std::uint8_t>(entry);
    image[8 * SECTOR + 0xE7] = 0x10; // TR-DOS
    return image;
}

// The disk count must equal samples / DISK rounded up, because the lists of images and transfer
// files are built from it and would otherwise name missing files or leave some out.
struct RoundTrip {
    const char* name;
    std::size_t samples;
    int disks;
};

class ZavreadRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// What zavconv wrote, read back from every kind of source, is the wave it was made from.
TEST_P(ZavreadRoundTrip, GivesTheOriginalSamplesFromEverySource) {
    const RoundTrip& trip = GetParam();
    TempDir dir;
    const Bytes samples = testing_support::randombytes(trip.samples, 5);
    testing_support::writebytes(dir / "wave.wav", testing_support::makewave(samples, RATE));
    // One run writes the half folders, the TRD images and the SCL images side by side, so all of
    // them come from the same conversion.
    const auto conv = testing_support::runprogram(
        ZAVCONV_PATH, {"-q", "--trd", "--scl", "-n", "Side A", "-o", "conv", "wave.wav"},
        dir.path());
    ASSERT_EQ(conv.status, 0) << conv.err;
    const auto result = dir / "conv" / "result";
    // The result folder also contains the images, so that source offers every half more than once;
    // this is accepted because the copies agree. The other three name each file on its own.
    const std::vector<std::pair<std::string, std::vector<std::string>>> sources = {
        {"the result folder", {result.string()}},
        {"the TRD images", imagesof(result, trip.disks, ".trd")},
        {"the SCL images", imagesof(result, trip.disks, ".scl")},
        {"transfer files", transfersof(dir / "wave.wav", "Side A", trip.disks, dir.path())},
    };
    const Bytes expected = padded(samples);
    for (const auto& [what, paths] : sources) {
        // -f is needed because the same back.wav is written again for each source after the first.
        std::vector<std::string> args = {"-q", "-f", "-o", "back.wav"};
        args.insert(args.end(), paths.begin(), paths.end());
        const auto run = zavread(args, dir.path());
        ASSERT_EQ(run.status, 0) << what << ": " << run.err;
        EXPECT_EQ(run.out + run.err, "") << what;
        const ReadWave wave = readwave(dir / "back.wav");
        EXPECT_EQ(wave.rate, RATE) << what;
        // Compared inside EXPECT_TRUE so that a difference prints a size and not hundreds of
        // thousands of bytes.
        EXPECT_TRUE(wave.samples == expected) << what << ": " << wave.samples.size() << " samples";
        EXPECT_EQ(wave.title, "Side A") << what;
    }
}

// The lengths cover an odd count within one disk, a second disk partly filled, a last disk of 100
// bytes that still takes a whole track, and 21 disks, the most the header's track plan describes.
INSTANTIATE_TEST_SUITE_P(Waves, ZavreadRoundTrip,
                         ::testing::Values(RoundTrip{"OneDisk", 300001, 1},
                                           RoundTrip{"TwoDisks", DISK + 5000, 2},
                                           RoundTrip{"LastDiskOneTrack", 2 * DISK + 100, 3},
                                           RoundTrip{"TwentyOneDisks", 20 * DISK + 12345, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

// A set of three disks (the last of one track) and the ways it can go wrong.
class ZavreadSet : public ::testing::Test {
protected:
    void SetUp() override {
        // 100 bytes spill onto disk 3 and fill one track there, so the set reads back as 161
        // tracks, 1648640 bytes.
        samples = testing_support::randombytes(2 * DISK + 100, 9);
        testing_support::writebytes(dir / "wave.wav", testing_support::makewave(samples, RATE));
        const auto run = testing_support::runprogram(
            ZAVCONV_PATH, {"-q", "--trd", "--scl", "-n", "Concert", "wave.wav"}, dir.path());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its disks.
        ASSERT_EQ(run.status, 0) << run.err;
    }
    // A half or one of its files as zavread names it, from the test's folder.
    static std::string named(int disk, int number, int type = 0) {
        const std::string half =
            "result/disk" + std::to_string(disk) + "_" + std::to_string(number);
        // Type 0 names the half's folder and 1 to 8 one of its files. The result is relative with
        // the platform's separators, as it must stand in messages; half() and file() below give
        // full paths for changing the files.
        return testing_support::native(type == 0 ? half
                                                 : half + "/ZAV_DISK.$" + std::to_string(type));
    }
    std::filesystem::path half(int disk, int number) {
        return testing_support::halfpath(result, disk, number);
    }
    std::filesystem::path file(int disk, int number, int type) {
        return testing_support::hobetapath(result, disk, number, type);
    }
    // A folder's images count as sources beside its half folders. While they are there, a damaged
    // or deleted half would still be found whole in its image, so tests of missing or broken
    // halves call this first.
    void removeimages() {
        for (const auto& image : imagesof(result, 3, ".trd")) {
            std::filesystem::remove(image);
        }
        for (const auto& image : imagesof(result, 3, ".scl")) {
            std::filesystem::remove(image);
        }
    }
    // Another recording's disks: a different rate, or the same rate and another length.
    std::filesystem::path otherset(const std::string& name, std::uint32_t rate, std::size_t count) {
        // The run happens inside a folder of its own, so its result folder does not mix with the
        // fixture's.
        const auto folder = dir / name;
        std::filesystem::create_directory(folder);
        testing_support::writebytes(
            folder / "other.wav",
            testing_support::makewave(testing_support::randombytes(count, 4), rate));
        const auto run = testing_support::runprogram(ZAVCONV_PATH, {"-q", "other.wav"}, folder);
        // A non-fatal check, because the fatal kind can only be used in a function that returns
        // nothing.
        EXPECT_EQ(run.status, 0) << run.err;
        return folder / "result";
    }

    TempDir dir;
    // Initialised from dir, so it has to be declared after it.
    std::filesystem::path result = dir / "result";
    Bytes samples;
};

TEST_F(ZavreadSet, ListsTheDisksAndWritesNothing) {
    const auto run = zavread({"-l", "result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string folder = testing_support::native("result/disk2_1");
    // The time in each disk's row is the text from its header, 02:28 for the original 1638500
    // bytes. The closing line counts what is on the disks, 161 whole tracks, and so comes to
    // 02:29.
    EXPECT_NE(run.out.find("disk 2  \"Concert\"  TIME: 02:28  11025 Hz  80 tracks  " + folder),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("disk 3  \"Concert\"  TIME: 02:28  11025 Hz  1 tracks"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("The set is whole: 3 disks, 02:29 at 11025 Hz"), std::string::npos)
        << run.out;
    // Checked under the name a run without -l would have chosen.
    EXPECT_FALSE(std::filesystem::exists(dir / "Concert.wav"));
}

// Without -o the wave is named after the track name; an existing wave stays without -f.
TEST_F(ZavreadSet, NamesTheWaveAfterTheTrackAndKeepsAnExistingOne) {
    auto run = zavread({"result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote Concert.wav: 3 disks, 02:29 at 11025 Hz\n");
    EXPECT_TRUE(readwave(dir / "Concert.wav").samples == padded(samples));

    // Ten bytes that no wave could consist of show whether the file was touched.
    testing_support::writebytes(dir / "Concert.wav", Bytes(10, 1));
    run = zavread({"-d", "2", "result"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zavread: Cannot write Concert.wav: a file of that name is already there\n");
    // The refusal has to leave the old contents alone and not truncate the file before noticing
    // it.
    EXPECT_EQ(testing_support::readbytes(dir / "Concert.wav"), Bytes(10, 1));
    run = zavread({"-q", "-f", "-d", "2-3", "result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes back = readwave(dir / "Concert.wav").samples;
    // Disk 2 is full and disk 3 holds one track, so the range 2-3 gives 829440 bytes.
    EXPECT_EQ(back.size(), DISK + TRACK);
    // Stops at the recording's own end; the bytes after it are the padding of the last track.
    EXPECT_TRUE(std::equal(samples.begin() + DISK, samples.end(), back.begin()));
}

TEST_F(ZavreadSet, FindsTheFilesWhereverAnotherToolPutThem) {
    // Disk 2 is taken because it is full: its samples come back without padding and can be
    // compared directly.
    const auto disk = testing_support::readdiskfolders(result, 2);
    std::filesystem::create_directory(dir / "other");
    testing_support::writebytes(dir / "other" / "a.trd", othertrd(disk.halves[0]));
    testing_support::writebytes(dir / "other" / "b.img", othertrd(disk.halves[1]));
    // One image is found by looking through the folder, the other is named itself, and the two
    // must join into one disk.
    const auto run =
        zavread({"-q", "-o", "two.wav", "-d", "2", "other", "other/b.img"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readwave(dir / "two.wav").samples ==
                Bytes(samples.begin() + DISK, samples.begin() + 2 * DISK));
}

// One of a half's files given alone stands for its half; one Hobeta file whose checksum an old
// tool got wrong is read with a warning, and so is an SCL image whose checksum does not hold.
TEST_F(ZavreadSet, ChecksumsThatDoNotHoldAreWarnings) {
    Bytes hobeta = testing_support::readbytes(file(1, 2, 4));
    // Byte 15 is the low byte of the checksum at the end of the Hobeta header. The body is
    // untouched, so the samples must still be right.
    hobeta[15] ^= 0xFF;
    testing_support::writebytes(file(1, 2, 4), hobeta);
    Bytes scl = testing_support::readbytes(half(1, 1).string() + ".scl");
    // An SCL image ends with its checksum; flipping one bit there leaves the files before it as
    // they were.
    scl.back() ^= 1;
    testing_support::writebytes(half(1, 1).string() + ".scl", scl);
    // File $1 of the half is named while $4 is the one changed, so the warning about $4 shows that
    // the whole half was read. Under -q warnings are still printed.
    const auto run = zavread(
        {"-q", "-o", "one.wav", "-d", "1", file(1, 2, 1).string(), half(1, 1).string() + ".scl"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(file(1, 2, 4).string() + ": its Hobeta header's checksum is"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(half(1, 1).string() + ".scl: the SCL checksum does not hold"),
              std::string::npos)
        << run.err;
    // The warnings do not replace any data: the disk must match byte for byte.
    EXPECT_TRUE(readwave(dir / "one.wav").samples ==
                Bytes(samples.begin(), samples.begin() + DISK));
}

// Each refusal names the file and what is wrong, exit status 1, and no wave.
TEST_F(ZavreadSet, RefusesHalvesThatAreNotWhole) {
    // With the images gone, the folders are the only place to read the halves from.
    removeimages();
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string message;
    };
    // Named apart because two of the messages speak of the half and not of one of its files.
    const std::string halfone = named(2, 1);
    // Each damage is a function so that it runs only when its turn comes. The shortened body loses
    // a single byte: 17 + 65280 - 1 leaves 65279 after the header. The last case changes one
    // half's disk header, so that each half is readable alone and only the comparison of the two
    // fails.
    const std::vector<Case> cases = {
        {"a file missing", [&] { std::filesystem::remove(file(2, 1, 5)); },
         halfone + ": ZAV_DISK.$5 is missing"},
        {"a body shorter than its header says",
         [&] { std::filesystem::resize_file(file(2, 1, 3), 17 + 255 * 256 - 1); },
         named(2, 1, 3) + ": holds 65279 bytes after its header, which says 255 sectors "
                          "(65280 bytes)"},
        {"no ZAV header",
         [&] {
             Bytes bytes = testing_support::readbytes(file(2, 1, 1));
             // Index 17 is the first byte after the Hobeta header, where the disk header's text
             // begins.
             bytes[17] = 'X';
             testing_support::writebytes(file(2, 1, 1), bytes);
         },
         named(2, 1, 1) + ": no ZAV disk header (\"ZAV format v1.0\")"},
        {"the halves' headers differ",
         [&] {
             Bytes bytes = testing_support::readbytes(file(2, 2, 1));
             bytes[17 + 20] ^= 1; // a letter of the track name
             testing_support::writebytes(file(2, 2, 1), bytes);
         },
         "disk 2: its halves carry different disk headers: " + halfone + " and " + named(2, 2)},
    };
    for (const Case& c : cases) {
        // A copy of the whole set is kept and put back after each case, so that every case starts
        // from one undamaged set and shows one fault.
        const TempDir saved;
        std::filesystem::copy(result, saved.path() / "result",
                              std::filesystem::copy_options::recursive);
        c.damage();
        const auto run = zavread({"-o", "out.wav", "result"}, dir.path());
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "zavread: " + c.message + "\n") << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.wav")) << c.what;
        // The damaged folder is removed first, because the copy refuses to write over files that
        // already exist.
        std::filesystem::remove_all(result);
        std::filesystem::copy(saved.path() / "result", result,
                              std::filesystem::copy_options::recursive);
    }
}

// A missing disk or half is an error, unless --allow-gaps puts silence of its planned length in
// its place.
TEST_F(ZavreadSet, GapsAreRefusedOrFilledWithSilence) {
    // Otherwise the images of the removed halves would fill the gaps.
    removeimages();
    std::filesystem::remove_all(half(2, 1));
    std::filesystem::remove_all(half(2, 2));
    std::filesystem::remove_all(half(3, 2));
    auto run = zavread({"-o", "out.wav", "result"}, dir.path());
    EXPECT_EQ(run.status, 1);
    // All that is missing is listed before the run gives up, not just the first disk.
    EXPECT_EQ(run.err, "zavread: disk 2 of 3 missing\n"
                       "zavread: disk 3 of 3: half 2 missing\n"
                       "zavread: the set is not whole; --allow-gaps puts silence in place of "
                       "what is missing\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
    // Listing reports an incomplete set through status 1 as well, but describes it on the normal
    // output.
    run = zavread({"-l", "result"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("disk 2  missing\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" tracks  " + testing_support::native("result/disk3_1") +
                           "  (one half missing)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find("The set is not whole: disk 2 of 3 missing; disk 3 of 3: half 2 missing"),
        std::string::npos)
        << run.out;

    run = zavread({"-q", "--allow-gaps", "-o", "out.wav", "result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Even filled gaps are named, one warning for each, and -q does not hide them.
    EXPECT_EQ(run.err, "zavread: warning: disk 2 of 3 missing: silence in its place\n"
                       "zavread: warning: disk 3 of 3: half 2 missing: silence in its place\n");
    Bytes expected(samples.begin(), samples.begin() + DISK);
    // 128 is the middle of unsigned 8-bit sound and so silence. Disk 2 is planned as 80 tracks,
    // which makes the gap a full DISK long and keeps disk 3 in its place.
    expected.resize(2 * DISK, 128);
    const Bytes last = padded(samples);
    // Disk 3 uses one track, which lies in its first half. The missing second half costs no
    // samples, although it is warned about.
    expected.insert(expected.end(), last.begin() + 2 * DISK, last.end()); // a track: half 1
    const Bytes back = readwave(dir / "out.wav").samples;
    EXPECT_TRUE(back == expected) << back.size();
}

// The same disk twice is fine when the bytes agree; different bytes, or disks of different
// recordings, are refused naming both sources, and -d still reads one of them.
TEST_F(ZavreadSet, RefusesSourcesThatAreNotOneRecording) {
    removeimages();
    // Half 1 of disk 1 is reached twice, through the folder and by its own name.
    auto run = zavread({"-q", "-o", "twice.wav", "result", half(1, 1).string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;

    // The same rate and length with other bytes: nothing in the plan or rate tells the recordings
    // apart, so the comparison of the halves' contents must.
    const auto other = otherset("other", RATE, 2 * DISK + 100);
    run = zavread({"-o", "out.wav", "result", other.string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zavread: disk 1, half 1: " + named(1, 1) + " and " +
                           testing_support::halfpath(other, 1, 1).string() +
                           " hold different bytes\n");
    // Disks outside the range are not looked at: disk 4 is only in the longer recording.
    const auto longer = otherset("longer", RATE, 3 * DISK + 100);
    // Disks 1 to 3 of the two recordings conflict, and the run succeeds only because the range
    // leaves them out.
    run = zavread({"-l", "-d", "4", "result", longer.string()}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;

    const auto faster = otherset("faster", 22050, 5 * DISK);
    // Disk 1 comes from one recording and disk 4 from another. No disk is there twice, so the
    // conflict shows in the headers' rates and must be reported in place of the missing disks 2
    // and 3.
    std::filesystem::create_directory(dir / "mixed");
    std::filesystem::copy(half(1, 1), dir / "mixed" / "disk1_1");
    std::filesystem::copy(half(1, 2), dir / "mixed" / "disk1_2");
    std::filesystem::copy(testing_support::halfpath(faster, 4, 1), dir / "mixed" / "disk4_1");
    std::filesystem::copy(testing_support::halfpath(faster, 4, 2), dir / "mixed" / "disk4_2");
    run = zavread({"-o", "out.wav", "mixed"}, dir.path());
    EXPECT_EQ(run.status, 1);
    const std::string mixed = testing_support::native("mixed/disk");
    EXPECT_EQ(run.err, "zavread: " + mixed + "1_1, " + mixed + "1_2 (disk 1) and " + mixed +
                           "4_1, " + mixed +
                           "4_2 (disk 4) come from different recordings: "
                           "their rates differ (11025 and 22050 Hz)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
    // With one disk chosen the other recording no longer matters, and the wave takes that disk's
    // rate.
    run = zavread({"-q", "-d", "4", "-o", "out.wav", "mixed"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readwave(dir / "out.wav").rate, 22050u);
}

// A header's rate of 0 needs --rate; --rate gives the wave any rate.
TEST_F(ZavreadSet, ARateOfZeroNeedsTheRateOption) {
    // zavconv accepts a rate of 0 and stores it, but a wave cannot be played at that rate, so
    // reading has to be told another.
    const auto run = testing_support::runprogram(
        ZAVCONV_PATH, {"-q", "-r", "0", "-o", "zero", "wave.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    auto read = zavread({"-o", "out.wav", "zero/result"}, dir.path());
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err, "zavread: the disks' rate is 0: give the wave's rate with --rate\n");
    read = zavread({"-q", "-r", "8000", "-o", "out.wav", "zero/result"}, dir.path());
    ASSERT_EQ(read.status, 0) << read.err;
    // The option's value goes into the wave's header in place of the disks' rate.
    EXPECT_EQ(readwave(dir / "out.wav").rate, 8000u);
}

TEST_F(ZavreadSet, SourcesThatHoldNoDisks) {
    testing_support::writebytes(dir / "notes.txt", Bytes(100, 'a'));
    std::filesystem::create_directory(dir / "empty");
    // The first two sources exist but hold no disk, and each gets a message that fits its kind;
    // the third gives the system's reason.
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {"notes.txt", "notes.txt: not a ZAV disk source (a folder of Hobeta files, a TRD or SCL "
                      "image or a transfer file)"},
        {"empty", "empty: no ZAV disk here (no half folders of Hobeta files, no TRD or SCL "
                  "images)"},
        {"missing", "Cannot open missing: No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto run = zavread({c.source}, dir.path());
        EXPECT_EQ(run.status, 1) << c.source;
        EXPECT_EQ(run.err, "zavread: " + c.message + "\n");
    }
}

// What is neither a regular file nor a folder is refused by name, before anything is read from
// it (a pipe read twice would give different bytes each time).
TEST_F(ZavreadSet, SourcesThatAreNoFilesAreRefused) {
    SKIP_UNLESS_POSIX("a named pipe and a device");
    // Nothing ever writes to the pipe, so opening it for reading would hang the test; passing
    // shows that its kind is checked first.
    ASSERT_EQ(testing_support::run("mkfifo " + testing_support::quoted(dir / "pipe")), 0);
    for (const std::string source : {"pipe", "/dev/stdin", "/dev/null"}) {
        // A good source stands before the refused one, and still nothing of it is listed: all
        // sources are checked before any output.
        const auto run = zavread({"-l", "result", source}, dir.path());
        EXPECT_EQ(run.status, 2) << source;
        EXPECT_EQ(run.err, "zavread: " + source + " is not a file or a folder\n");
        EXPECT_EQ(run.out, "");
    }
}

// -f replaces a regular file only, and never one the disks are read from, nor a file inside a
// folder whose files are read: each refused before anything is written.
TEST_F(ZavreadSet, ReplacesOnlyAFileThatIsNoSource) {
    std::filesystem::create_directory(dir / "folder");
    // Not a disk file, but it lies in the folder that is searched, which is enough to protect it.
    testing_support::writebytes(result / "old.wav", Bytes(10, 1));
    const std::string image = named(1, 1) + ".trd";
    // The third case reads disk 2 alone and aims at an image of disk 1: the target is refused
    // because it lies in a source folder, although the range leaves it out.
    const struct {
        std::vector<std::string> args;
        std::string target;
        std::string reason;
    } cases[] = {
        {{"result"}, "folder", "it is not a regular file, and only a file is replaced"},
        {{"-d", "1", image, named(1, 2) + ".trd"}, image, "it is one of the sources"},
        {{"-d", "2", "result"}, image, "it is one of the sources"},
        {{"result"}, named(2, 2, 3), "it is one of the sources"},
        {{"result"}, testing_support::native("result/old.wav"), "it is one of the sources"},
    };
    for (const auto& c : cases) {
        // Read before the run for the comparison after it. The folder has no bytes to compare, so
        // it gives an empty value and is checked separately at the end.
        const Bytes before = std::filesystem::is_regular_file(dir / c.target)
                                 ? testing_support::readbytes(dir / c.target)
                                 : Bytes{};
        std::vector<std::string> args{"-q", "-f", "-o", c.target};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = zavread(args, dir.path());
        EXPECT_EQ(run.status, 1) << c.target;
        // The reason for a source is cut short in the table; the rest of its sentence is added
        // here, which lets the table's rows stay brief.
        EXPECT_EQ(
            run.err,
            "zavread: Cannot write " + c.target + ": " + c.reason +
                (c.reason == "it is one of the sources" ? " the disks are read from\n" : "\n"));
        if (!before.empty()) {
            EXPECT_EQ(testing_support::readbytes(dir / c.target), before) << c.target;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    // Only this part needs a pipe. The cases above run on every platform, so the test is not
    // skipped as a whole.
    if (testing_support::posixshell()) {
        ASSERT_EQ(testing_support::run("mkfifo " + testing_support::quoted(dir / "pipe")), 0);
        const auto run = zavread({"-q", "-f", "-o", "pipe", "result"}, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "zavread: Cannot write pipe: it is not a regular file, and only a file "
                           "is replaced\n");
    }
}

// A file that is there but cannot be read is an error naming it and the system's reason, with
// --allow-gaps too (which fills what is absent); and zavread needs no descriptor per file.
TEST_F(ZavreadSet, AFileThatCannotBeReadIsAnErrorNotAGap) {
    SKIP_UNLESS_POSIX("mode bits and a descriptor limit");
    removeimages();
    // The program may run as another user below, who must be able to enter and write this folder;
    // a refusal must come from the files' own mode.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    for (int type = 1; type <= 8; ++type) {
        // All eight files are closed, so the half is there by name but cannot be read at all, the
        // case that most resembles a gap.
        std::filesystem::permissions(file(2, 2, type), std::filesystem::perms::none);
    }
    // An administrator can open files whatever their mode bits say, so the program has to be
    // started without those rights.
    const std::string unprivileged = testing_support::asunprivileged();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--list", "result"},
                                                 {"--allow-gaps", "-o", "out.wav", "result"}}) {
        const auto run = testing_support::runprogram(ZAVREAD_PATH, args, dir.path(), unprivileged);
        EXPECT_EQ(run.status, 1) << args[0];
        // The first file that fails is the one named, and the run ends there with a single line.
        EXPECT_EQ(run.err, "zavread: Cannot open " + named(2, 2, 1) + ": Permission denied\n")
            << args[0];
        EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
    }
    for (int type = 1; type <= 8; ++type) {
        // Given back before the last run, which has to read the complete set.
        std::filesystem::permissions(file(2, 2, type), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    }
    // Three disks have 6 halves of 8 files, 48 in all, so a run that kept every file open would
    // pass the limit of 20.
    const auto run = testing_support::runprogram(ZAVREAD_PATH, {"-q", "-o", "out.wav", "result"},
                                                 dir.path(), "ulimit -n 20; ");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readwave(dir / "out.wav").samples == padded(samples));
}

// A TR-DOS catalogue whose files overlap or lie outside tracks 1 to 159 would hand out bytes
// twice or from nowhere: refused naming the image and the entry.
TEST_F(ZavreadSet, TrdCataloguesThatPlaceFilesWronglyAreRefused) {
    const std::filesystem::path image = result / "disk1_1.trd";
    const Bytes good = testing_support::readbytes(image);
    // Finds the entry by its type byte among the 128 that a catalogue has room for, and returns
    // its offset in the image. It looks in the unchanged copy, so earlier cases cannot mislead it.
    const auto entry = [&](char type) { // the catalogue entry of ZAV_DISK.$<type>
        for (std::size_t at = 0; at < 128 * 16; at += 16) {
            if (good[at + 8] == static_cast<std::uint8_t>(type)) {
                return at;
            }
        }
        ADD_FAILURE() << "no entry " << type;
        return std::size_t{0};
    };
    const std::string where = named(1, 1) + ".trd: ";
    // The overlap gives $3 the place of $2. For track 255 the image is lengthened to 260 tracks of
    // 4096 bytes, so that the sectors do exist and the refusal rests on the track number, not on
    // the image's end. A padto of 0 leaves the length alone.
    const struct {
        const char* what;
        char type;
        int sector;
        int track;
        std::size_t padto;
        std::string message;
    } cases[] = {
        {"overlapping", '3', good[entry('2') + 14], good[entry('2') + 15], 0,
         "ZAV_DISK.$3 overlaps ZAV_DISK.$2 in the catalogue"},
        {"on track 0", '1', 9, 0, 0,
         "ZAV_DISK.$1 lies outside tracks 1 to 159, where a TR-DOS disk keeps its files"},
        {"on track 255", '8', 0, 255, 260 * 4096,
         "ZAV_DISK.$8 lies outside tracks 1 to 159, where a TR-DOS disk keeps its files"},
    };
    for (const auto& c : cases) {
        // Starts again from the good image, so each case has one wrong entry.
        Bytes bytes = good;
        bytes[entry(c.type) + 14] = static_cast<std::uint8_t>(c.sector);
        bytes[entry(c.type) + 15] = static_cast<std::uint8_t>(c.track);
        bytes.resize(std::max(bytes.size(), c.padto), 0);
        testing_support::writebytes(image, bytes);
        // Half 2 is not given, yet the message is about the catalogue: a bad image is refused
        // before the set is checked for completeness.
        const auto run = zavread({"-l", "-d", "1", named(1, 1) + ".trd"}, dir.path());
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "zavread: " + where + c.message + "\n") << c.what;
    }
}

// What a disk's header says is shown with its control bytes escaped: a hostile image cannot
// retitle the terminal, clear it or fake a line.
TEST_F(ZavreadSet, ControlBytesInAHeaderAreEscaped) {
    // The name is exactly 32 bytes long, so it reaches the header uncut. It holds a sequence that
    // sets a window title, one that clears the screen, and a line break followed by words that
    // imitate the closing line.
    const auto made = testing_support::runprogram(
        ZAVCONV_PATH,
        {"-q", "-o", "hostile", "-n", "\x1B]0;owned\a\x1B[2J\r\nThe set is whole", "wave.wav"},
        dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const auto run = zavread({"-l", "hostile/result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.out.find("disk 1  \"\\x1B]0;owned\\x07\\x1B[2J\\x0D\\x0AThe set is whole\"  TIME"),
        std::string::npos)
        << run.out;
    // No raw escape byte may be left anywhere in the output, not just in the row checked above.
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
    // Three disks and the closing line make four newlines; a line break let through from the name
    // would add to them.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
}

// Disks with other track names may be one set (each Save carries its own), but are named in a
// warning; a foreign image in a folder is passed over, named with -l, and refused when named.
TEST_F(ZavreadSet, OtherNamesAreWarnedOfAndForeignImagesPassedOver) {
    // The same wave under another name and disk 2 alone, so that the set mixes two names while its
    // samples still fit together.
    auto made = testing_support::runprogram(
        ZAVCONV_PATH, {"-q", "-o", "b", "-n", "Rec B", "-d", "2", "wave.wav"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    // The halves are named one by one: the result folder as a whole would bring in its own disk 2
    // as well.
    auto run = zavread({"-q", "-d", "1-2", "-o", "mixed.wav", named(1, 1), named(1, 2),
                        testing_support::native("b/result/disk2_1"),
                        testing_support::native("b/result/disk2_2")},
                       dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "zavread: warning: disk 1 is \"Concert\" but disk 2 is \"Rec B\": are they of one "
              "recording?\n");

    StoredFile basic{"game    ", 'B', 10, 300, 2, Bytes(512, 0x3A)};
    // Two ordinary files and no ZAV disk, in an image that is otherwise valid.
    testing_support::writebytes(result / "game.trd", othertrd({basic}));
    run = zavread({"-l", "result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The search with position 0 requires this line at the very start, ahead of the list of disks.
    EXPECT_EQ(run.out.rfind("passed over: " + testing_support::native("result/game.trd") +
                                ": no ZAV disk in this TR-DOS image\n",
                            0),
              0u)
        << run.out;
    // The same image and the same words, but now as an error: a source the user names must hold a
    // disk.
    run = zavread({"-l", testing_support::native("result/game.trd")}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zavread: " + testing_support::native("result/game.trd") +
                           ": no ZAV disk in this TR-DOS image\n");
}

// Disks past the 21 that a track plan covers: the highest found ends the set, whole.
TEST(Zavread, ASetLongerThanTheTrackPlanEndsAtItsHighestDisk) {
    TempDir dir;
    // 22 full disks and 500 bytes give 23 disks. Most of it is silence; noise at the start and
    // over the last disk's length makes misplaced disks visible where it matters.
    Bytes samples(22 * DISK + 500, 0x80);
    const Bytes ends = testing_support::randombytes(DISK, 2);
    std::copy(ends.begin(), ends.end(), samples.begin());
    std::copy(ends.begin(), ends.end(), samples.end() - DISK);
    testing_support::writebytes(dir / "long.wav", testing_support::makewave(samples, RATE));
    auto run = testing_support::runprogram(ZAVCONV_PATH, {"-q", "long.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // With disk 23 gone nothing on the others tells that it existed, since the plan ends at 21.
    // The set is therefore accepted, and a warning says what could not be known.
    std::filesystem::remove_all(testing_support::halfpath(dir / "result", 23, 1));
    std::filesystem::remove_all(testing_support::halfpath(dir / "result", 23, 2));
    run = zavread({"-q", "-o", "back.wav", "result"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "zavread: warning: the track plan covers 21 disks only: disk 22, the "
                       "highest found, ends the set; its length is not known\n");
    // All 22 disks left are full, so there is no padding and the end lies at a disk's edge.
    EXPECT_TRUE(readwave(dir / "back.wav").samples ==
                Bytes(samples.begin(), samples.begin() + 22 * DISK));
}

TEST(Zavread, UsageErrors) {
    TempDir dir;
    // No source at all, a range that runs backwards, a disk number below 1, a rate of 0 and an
    // unknown option. The source x does not exist, and the usage error must come before that is
    // noticed.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"-d", "3-2", "x"},
                                                 {"-d", "0", "x"},
                                                 {"-r", "0", "x"},
                                                 {"--bogus", "x"}}) {
        const auto run = zavread(args, dir.path());
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("; see --help"), std::string::npos) << run.err;
    }
    // The unknown letter of a group is named, not the option before it.
    const auto grouped = zavread({"-q", "-lz", "x"}, dir.path());
    EXPECT_EQ(grouped.status, 2);
    EXPECT_NE(grouped.err.find("unknown option -z (in \"-lz\")"), std::string::npos) << grouped.err;
}

TEST(Zavread, WaveNamesFitEveryFileSystem) {
    // Characters that some file system forbids become underscores one for one, and spaces and dots
    // at the ends are dropped. If nothing remains, a fixed name is used. Device names get an
    // underscore in any case of letters, but only as the whole name: "Concerto" begins with "con"
    // and stays. UTF-8 letters are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"Side A", "Side A.wav"},
        {"TRACK:", "TRACK_.wav"},
        {"a/b\\c<d>e|f?g*h\"i", "a_b_c_d_e_f_g_h_i.wav"},
        {"  Intro...  ", "Intro.wav"},
        {"", "zavdisks.wav"},
        {" . ", "zavdisks.wav"},
        {"con", "con_.wav"},
        {"COM1", "COM1_.wav"},
        {"Concerto", "Concerto.wav"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9.wav"},
        {"tab\there", "tab_here.wav"},
    };
    for (const auto& [track, name] : cases) {
        // Calls the function directly, since the names need no disks and many of them could not be
        // created on every platform.
        EXPECT_EQ(zavread::wavename(track), name) << track;
    }
}

// Disks of part of a recording read back to a wave of that part.
TEST(Zavread, ReadsBackTheTrimmedLength) {
    TempDir dir;
    // 55125 samples take six tracks, so a result of two cannot come from the whole recording.
    const Bytes samples = testing_support::randombytes(5 * RATE, 17);
    testing_support::writebytes(dir / "whole.wav", testing_support::makewave(samples, RATE));
    const auto run = testing_support::runprogram(
        ZAVCONV_PATH, {"-q", "--start", "0.5", "--end", "2", "whole.wav"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(zavread({"-q", "-o", "back.wav", "result"}, dir.path()).status, 0);
    // The part's samples, in whole tracks as every disk holds them: two, where the whole
    // recording took six.
    const ReadWave back = readwave(dir / "back.wav");
    // The cut at 0.5 seconds falls on 5512.5 and moves up to sample 5513; the end at 2 seconds is
    // sample 22050. That leaves 16537 samples, which two tracks of 10240 hold.
    const std::size_t part = 2 * RATE - (RATE / 2 + 1);
    EXPECT_EQ(back.samples.size(), 2 * TRACK);
    EXPECT_TRUE(std::equal(back.samples.begin(), back.samples.begin() + part,
                           samples.begin() + RATE / 2 + 1));
}

// A set read from a result folder opens each file once, reading its header and its samples
// through the one handle, and lists each folder once.
TEST(Zavread, EachFileIsOpenedOnceAndEachFolderListedOnce) {
    TempDir dir;
    // Three disks again: six half folders with eight files each, which gives the 48 files and 7
    // folders counted below.
    testing_support::noisewave(dir / "set.wav", 2 * 819200 + 1000, 11025);
    ASSERT_EQ(testing_support::runprogram(ZAVCONV_PATH, {"-q", "set.wav"}, dir.path()).status, 0);
    // The files in memory, behind a volume that counts what is asked of it.
    struct CountingVolume : zav::MemoryVolume {
        // Counts the request and passes it on to the volume in memory, so the reading code works
        // as usual while its calls are recorded. Paths are kept with forward slashes, so one
        // folder cannot appear under two spellings.
        std::vector<zav::Volume::Entry>
        entries(const std::filesystem::path& folder) const override {
            ++listed[folder.generic_string()];
            return MemoryVolume::entries(folder);
        }
        std::shared_ptr<zav::BinaryFile> open(const std::filesystem::path& file) const override {
            ++opened[file.generic_string()];
            return MemoryVolume::open(file);
        }
        // Mutable because the overridden methods are const and still have to count.
        mutable std::map<std::string, int> listed;
        mutable std::map<std::string, int> opened;
    };
    CountingVolume volume;
    std::vector<Bytes> contents;
    // Room for more than the 48 files, so the elements already handed to the volume do not move
    // while the list grows.
    contents.reserve(64);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "result")) {
        if (entry.is_regular_file()) {
            contents.push_back(testing_support::readbytes(entry.path()));
            // The files are placed under /set, which exists in this volume alone, so anything read
            // from the real disk by mistake would not be found.
            volume.add(std::filesystem::path("/set") /
                           std::filesystem::relative(entry.path(), dir.path()),
                       contents.back());
        }
    }
    struct ReadingSink : zav::SetSink {
        // Bytes handed over from memory are only counted; extents point into files and are read
        // below.
        void bytes(const std::uint8_t*, std::size_t count) override { delivered += count; }
        void extent(const zav::Extent& extent) override {
            // The extent is really read, because counting its length alone would not show whether
            // the samples need a second opening of the file.
            Bytes buffer(static_cast<std::size_t>(extent.bytes));
            zav::ExtentReader({extent}).read(buffer.data(), buffer.size());
            delivered += extent.bytes;
        }
        std::uint64_t delivered = 0;
    };
    ReadingSink sink;
    {
        // Finding, assembling and reading are the three steps of a real run, all on the same
        // volume; the counts cover them together. Messages are dropped, as this test is about
        // access alone.
        const zav::DiskSet set =
            zav::assembleset(zav::findhalves(
                                 {"/set/result"}, [](const zav::Message&) {}, nullptr, volume),
                             {}, [](const zav::Message&) {});
        zav::readset(set, sink, nullptr);
    }
    // A lower bound, because the last track is delivered whole and so adds padding to the wave's
    // own length.
    EXPECT_GE(sink.delivered, 2u * 819200 + 1000); // to the end of its last track
    // Together with the counts of 1 this shows that no file was left out and none was opened
    // again.
    EXPECT_EQ(volume.opened.size(), contents.size());
    for (const auto& [file, times] : volume.opened) {
        EXPECT_EQ(times, 1) << file;
    }
    EXPECT_EQ(volume.listed.size(), 7u); // result and its six half folders
    for (const auto& [folder, times] : volume.listed) {
        EXPECT_EQ(times, 1) << folder;
    }
}

} // namespace
