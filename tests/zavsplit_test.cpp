// The zavsplit program, run as the converter script runs it: in the folder of the transfer file.
#include "programrun.h"
#include "resultreader.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using testing_support::Bytes;
using testing_support::TempDir;

namespace {

// A transfer file is HEADER + DISK = 819328 bytes. DISK is 3200 sectors of 256 bytes, so HALF is
// 409600 bytes, or 1600 sectors.
constexpr std::size_t HEADER = 128;
constexpr std::size_t DISK = 819200;
constexpr std::size_t HALF = DISK / 2;

// Builds a valid transfer for a 1-based disk number. The seed changes only the samples, so two
// transfers of one disk share the same header.
Bytes transferfile(int disk, std::uint32_t seed) {
    Bytes header(HEADER, 0);
    const std::string signature = "ZAV format v1.0";
    std::copy(signature.begin(), signature.end(), header.begin());
    // The 15 signature characters fill bytes 0 to 14, so the disk number comes right after them.
    // It is stored less one to fit a byte: disk 1 gives 0 and disk 256 gives 255.
    header[15] = static_cast<std::uint8_t>(disk - 1);
    // Distinct non-zero filler, from 49 at byte 16 to 244 at byte 81, makes a lost or shifted
    // header byte show up in the comparison.
    for (std::size_t i = 16; i < 82; ++i) {
        header[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    Bytes file = header;
    const Bytes samples = testing_support::randombytes(DISK, seed);
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

// A Hobeta file as written by hand from the format's description.
Bytes expectedhobeta(char type, unsigned start, unsigned length, unsigned sectors,
                     const Bytes& body) {
    Bytes file = {'Z',
                  'A',
                  'V',
                  '_',
                  'D',
                  'I',
                  'S',
                  'K',
                  static_cast<std::uint8_t>(type),
                  static_cast<std::uint8_t>(start & 0xFF),
                  static_cast<std::uint8_t>(start >> 8),
                  static_cast<std::uint8_t>(length & 0xFF),
                  static_cast<std::uint8_t>(length >> 8),
                  0,
                  static_cast<std::uint8_t>(sectors)};
    // The sum is taken over the 15 bytes built so far, so it has to be computed before its own two
    // bytes and the body are appended. The finished header is 17 bytes, with 16-bit values low
    // byte first.
    const unsigned checksum = testing_support::hobetasum(file);
    file.push_back(static_cast<std::uint8_t>(checksum & 0xFF));
    file.push_back(static_cast<std::uint8_t>(checksum >> 8));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

struct RunResult {
    int status;
    std::string output;
};

// zavsplit reports on standard output; both streams are kept together here.
RunResult runzavsplit(const std::filesystem::path& folder, const std::string& shellprefix = "") {
    // Standard error is appended after standard output, so an empty output field proves that both
    // streams were silent.
    const auto run = testing_support::runprogram(ZAVSPLIT_PATH, {}, folder, shellprefix);
    return {run.status, run.out + run.err};
}

// Checks both halves of a disk under folder/result against the transfer. It reads only the first
// 819328 bytes of the transfer, which must be at least that long.
void expectdisk(const std::filesystem::path& folder, int disk, const Bytes& transfer) {
    // The 128-byte header is padded with zeros to one full sector. Both halves carry this same
    // body in their first file; only the start value differs, 257 or 513.
    const Bytes headersector = [&] {
        Bytes sector(transfer.begin(), transfer.begin() + HEADER);
        sector.resize(256, 0);
        return sector;
    }();
    for (int half = 1; half <= 2; ++half) {
        const auto dir = testing_support::halfpath(folder / "result", disk, half);
        SCOPED_TRACE(dir.string());
        EXPECT_EQ(testing_support::readbytes(dir / "ZAV_DISK.$1"),
                  expectedhobeta('1', half == 1 ? 257 : 513, 256, 1, headersector));
        // Samples begin after the header: at 128 for the first half and at 128 + 409600 = 409728
        // for the second.
        std::size_t offset = HEADER + (half - 1) * HALF;
        for (int k = 2; k <= 8; ++k) {
            // The sector count is a single byte in the Hobeta header, so a file holds at most 255.
            // Six files of 255 make 1530, which leaves 70 of the half's 1600 sectors for the
            // eighth.
            const std::size_t sectors = k == 8 ? 70 : 255;
            const Bytes body(transfer.begin() + static_cast<std::ptrdiff_t>(offset),
                             transfer.begin() +
                                 static_cast<std::ptrdiff_t>(offset + sectors * 256));
            EXPECT_EQ(testing_support::readbytes(dir / ("ZAV_DISK.$" + std::to_string(k))),
                      expectedhobeta(static_cast<char>('0' + k), 0, 0, sectors, body))
                << "file $" << k;
            offset += sectors * 256;
        }
        // Exactly eight entries: a leftover temporary file would fail here even if every expected
        // file were right.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 8);
    }
}

class SplitDisk : public ::testing::TestWithParam<int> {};

TEST_P(SplitDisk, WritesSixteenHobetaFilesByteForByte) {
    const int disk = GetParam();
    TempDir dir;
    const Bytes transfer = transferfile(disk, static_cast<std::uint32_t>(disk));
    testing_support::writebytes(dir / "tempdisk.dat", transfer);

    const RunResult result = runzavsplit(dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
    expectdisk(dir.path(), disk, transfer);
    // The last byte of the last file must be the last byte of the transfer, which catches a split
    // that ends early or drifts.
    const Bytes last =
        testing_support::readbytes(testing_support::hobetapath(dir / "result", disk, 2, 8));
    EXPECT_EQ(last.back(), transfer.back());
    EXPECT_EQ(testing_support::readbytes(dir / "tempdisk.dat"), transfer); // left for the script

    // A second run replaces the files with the same bytes.
    EXPECT_EQ(runzavsplit(dir.path()).status, 0);
    expectdisk(dir.path(), disk, transfer);
}

// 1 and 256 are the ends of the range the header byte can hold, stored as 0 and 255.
INSTANTIATE_TEST_SUITE_P(Disks, SplitDisk, ::testing::Values(1, 12, 256));

TEST(Zavsplit, WithoutATransferFileCreatesNothing) {
    TempDir dir;
    const RunResult result = runzavsplit(dir.path());
    // A missing transfer file counts as success, unlike one that exists but can't be read or is
    // too short.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A converter script of the user's own may pass arguments: the split still runs.
TEST(Zavsplit, IgnoresArgumentsItDoesNotKnowAfterOneWarning) {
    TempDir dir;
    const Bytes transfer = transferfile(4, 4);
    testing_support::writebytes(dir / "tempdisk.dat", transfer);
    // Calls runprogram directly because runzavsplit merges the streams, and here the warning must
    // be on standard error alone.
    const auto run = testing_support::runprogram(ZAVSPLIT_PATH, {"result", "4"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err,
        "zavsplit: ignoring arguments 'result' '4'; it knows only --trd and --scl (see --help)\n");
    expectdisk(dir.path(), 4, transfer);

    // A fresh folder is needed: the run above already made a result folder, which would hide
    // whether --help splits anything.
    TempDir other;
    testing_support::writebytes(other / "tempdisk.dat", transfer);
    const auto help = testing_support::runprogram(ZAVSPLIT_PATH, {"--help"}, other.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: zavsplit\n", 0), 0u) << help.out;
    EXPECT_FALSE(std::filesystem::exists(other / "result"));
}

TEST(Zavsplit, IgnoresBytesBeyondTheDisk) {
    TempDir dir;
    Bytes transfer = transferfile(3, 3);
    Bytes longer = transfer;
    // The comparison below uses the unextended transfer, so any of the 0xEE bytes reaching the
    // last file would fail it.
    longer.resize(longer.size() + 1000, 0xEE);
    testing_support::writebytes(dir / "tempdisk.dat", longer);
    EXPECT_EQ(runzavsplit(dir.path()).status, 0);
    expectdisk(dir.path(), 3, transfer);
}

// One way for a run to fail. prepare sets up the folder before the run, and shellprefix is put in
// front of the command. createsnothing is false where a result entry may exist afterwards, whether
// made by prepare or by the run itself.
struct Failure {
    const char* name;
    std::function<void(const std::filesystem::path&)> prepare;
    std::string shellprefix;
    std::string message; // the start of the one line reported
    bool createsnothing;
    const char* posixonly = nullptr; // what the case needs that only POSIX systems have
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Failure.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Failure& c, std::ostream* out) {
    *out << c.name;
}

class ZavsplitFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(ZavsplitFailure, ReportsOneLineAndExitsWithOne) {
    if (GetParam().posixonly != nullptr) {
        SKIP_UNLESS_POSIX(GetParam().posixonly);
    }
    TempDir dir;
    GetParam().prepare(dir.path());
    const RunResult result = runzavsplit(dir.path(), GetParam().shellprefix);
    EXPECT_EQ(result.status, 1);
    const std::string expected = "zavsplit: " + GetParam().message;
    // substr clamps to the output's length, so output that is too short fails the comparison
    // instead of throwing.
    EXPECT_EQ(result.output.substr(0, expected.size()), expected) << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    if (GetParam().createsnothing) {
        EXPECT_FALSE(std::filesystem::exists(dir / "result"));
    }
}

void writetruncated(const std::filesystem::path& dir) {
    Bytes transfer = transferfile(1, 1);
    // One byte short of the 819328 required, the closest size that must still be refused.
    transfer.resize(819327);
    testing_support::writebytes(dir / "tempdisk.dat", transfer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZavsplitFailure,
    ::testing::Values(
        Failure{"TruncatedTransferFile", writetruncated, "", "Cannot split ", true},
        Failure{"TransferFileIsAFolder",
                [](const auto& dir) { std::filesystem::create_directory(dir / "tempdisk.dat"); },
                "", "Cannot read ", true},
        Failure{"ResultIsAFile",
                [](const auto& dir) {
                    testing_support::writebytes(dir / "tempdisk.dat", transferfile(1, 1));
                    testing_support::writebytes(dir / "result", Bytes{1});
                },
                "", "Cannot create folder ", false},
        Failure{"FullDisk",
                [](const auto& dir) {
                    // With POSIX's 512-byte blocks the limit of 100 is 51200 bytes. A header file
                    // of 17 + 256 = 273 bytes fits, but a 255-sector file of 65297 bytes does not.
                    testing_support::writebytes(dir / "tempdisk.dat", transferfile(2, 2));
                },
                "ulimit -f 100; ", "Cannot write ", false,
                "a full disk made with a shell's file-size limit (ulimit -f)"},
        Failure{"ReadOnlyFolder",
                [](const auto& dir) {
                    testing_support::writebytes(dir / "tempdisk.dat", transferfile(2, 2));
                    // Write permission is removed last, since the transfer file has to be put in
                    // the folder first. Root ignores mode bits, so the case also needs the
                    // unprivileged prefix.
                    std::filesystem::permissions(dir, std::filesystem::perms(0555));
                },
                testing_support::asunprivileged(), "Cannot create folder ", true,
                "a folder made read-only by its mode bits"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// On a full disk every file under its final name is whole: a file that could not be written
// leaves the one of an earlier run as it was, and no partial file stays behind.
TEST(Zavsplit, AFailedRunLeavesOnlyWholeFiles) {
    SKIP_UNLESS_POSIX("a full disk made with a shell's file-size limit (ulimit -f)");
    TempDir dir;
    const Bytes earlier = transferfile(2, 20);
    testing_support::writebytes(dir / "tempdisk.dat", earlier);
    // An assertion, because the comparison at the end relies on a complete set of files from this
    // run.
    ASSERT_EQ(runzavsplit(dir.path()).status, 0);
    const Bytes later = transferfile(2, 21);
    testing_support::writebytes(dir / "tempdisk.dat", later);
    ASSERT_EQ(runzavsplit(dir.path(), "ulimit -f 100; ").status, 1);

    // The two header files were small enough to be written; the first sample file of the first
    // half was not, so every sample file is the earlier run's.
    Bytes mixed = later;
    // The eighth file, at 17937 bytes, would fit under the limit, yet it is expected to be the
    // earlier one too: the run has to stop at the first failed write.
    std::copy(earlier.begin() + HEADER, earlier.end(), mixed.begin() + HEADER);
    expectdisk(dir.path(), 2, mixed);
}

TEST(Zavsplit, TruncatedTransferFileMessageNamesFileAndSize) {
    TempDir dir;
    writetruncated(dir.path());
    const RunResult result = runzavsplit(dir.path());
    // Compares the whole output, where the table of failures checks only how the message starts.
    EXPECT_EQ(result.output, "zavsplit: Cannot split " + (dir / "tempdisk.dat").string() +
                                 ": too short (819327 bytes; a transfer file holds 819328)\n");
}

} // namespace
