// The wave scan: which header windows are accepted, and the scan and report they produce.
#include "testfiles.h"
#include "zav/format/clocktime.h"
#include "zav/format/wavescan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using testing_support::Bytes;

namespace {

// Fills the expected plan after the entries a case lists.
constexpr std::uint8_t U = zav::PLAN_UNUSED;

// The 256-byte window of a wave whose data chunk claims datasize bytes.
zav::ScanWindow headerwindow(std::uint32_t datasize, std::uint32_t rate,
                             const Bytes& extrachunks = {}) {
    Bytes wave = testing_support::makewave({}, rate, extrachunks);
    // The wave is made without samples, so it ends with the data chunk's size field, whatever
    // extra chunks come before it. Overwriting those four bytes lets the header claim any length
    // without the samples being there.
    const std::size_t sizefield = wave.size() - 4;
    for (int i = 0; i < 4; ++i) {
        wave[sizefield + i] = static_cast<std::uint8_t>(datasize >> (8 * i));
    }
    zav::ScanWindow window{};
    // A wave shorter than the window leaves zeros behind it, and a longer one is cut at the
    // window's end, which is how a data header can be made to run over it.
    std::copy_n(wave.begin(), std::min(wave.size(), window.size()), window.begin());
    return window;
}

// One header's figures and everything the scan should make of them. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct ScanCase {
    const char* name;
    std::uint32_t datasize;
    std::uint32_t rate;
    std::vector<std::string> lines;
    std::string timefield;
    std::string ratefield;
    std::vector<std::uint8_t> planstart; // the rest of the plan is 255
};
// GoogleTest finds this by the argument's type and prints the name alone when a case fails.
void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

// Within this namespace the plain name means this fixture, so the scan's result type is written
// zav::WaveScan. The cases run under the prefix Headers, which keeps them apart from the plain
// WaveScan tests below.
class WaveScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(WaveScan, ReportsLengthTimeDisksAndPlan) {
    const ScanCase& c = GetParam();
    const std::optional<zav::WaveScan> scan = zav::wavecheck(headerwindow(c.datasize, c.rate));
    // Stops the test here when there is no scan, as the lines below dereference it.
    ASSERT_TRUE(scan);

    EXPECT_EQ(zav::english(zav::reportlines(*scan)), c.lines);
    EXPECT_EQ(zav::timefieldtext(*scan), c.timefield);
    EXPECT_EQ(std::to_string(scan->rate), c.ratefield);
    EXPECT_EQ(scan->wavelen, static_cast<std::int32_t>(c.datasize));
    EXPECT_EQ(scan->waveofs, 44);
    // Division rounding up: 819201 + 819199 = 1638400 makes 2 disks, while 0 bytes make 0.
    EXPECT_EQ(scan->disktotal, static_cast<std::int32_t>((c.datasize + 819199) / 819200));

    // The whole plan is built and compared, so a stray entry after the used ones fails too. A case
    // may not list more than PLAN_ENTRIES values.
    std::vector<std::uint8_t> plan(zav::PLAN_ENTRIES, U);
    std::copy(c.planstart.begin(), c.planstart.end(), plan.begin());
    EXPECT_EQ(std::vector<std::uint8_t>(scan->trackplan.begin(), scan->trackplan.end()), plan);
}

// A disk is 80 tracks of 10240 bytes, and a track begun counts whole: 1323000 bytes fill one disk
// and leave 503800, or 50 tracks. Times drop the fraction: 819200 / 11025 is 74.3 seconds, shown
// as 01:14. 6030 seconds are 100:30, of which the minutes keep two digits. A rate of 70000 keeps
// its low 16 bits, 4464, and the time follows from that: 70000 / 4464 gives 15 seconds. 20000000
// bytes count as 25 disks, though the plan lists only the first 21.
INSTANTIATE_TEST_SUITE_P(
    Headers, WaveScan,
    ::testing::Values(ScanCase{"OneFullDisk",
                               819200,
                               11025,
                               {"Wave length: 819200 bytes", "Wave rate: 11025 Hz",
                                "Wave time: 01:14", "Total size: 1 ZAV-disks"},
                               "TIME: 01:14",
                               "11025",
                               {80}},
                      ScanCase{"OneByteOverADisk",
                               819201,
                               11025,
                               {"Wave length: 819201 bytes", "Wave rate: 11025 Hz",
                                "Wave time: 01:14", "Total size: 2 ZAV-disks"},
                               "TIME: 01:14",
                               "11025",
                               {80, 1}},
                      ScanCase{"OneTrack",
                               10240,
                               8000,
                               {"Wave length: 10240 bytes", "Wave rate: 8000 Hz",
                                "Wave time: 00:01", "Total size: 1 ZAV-disks"},
                               "TIME: 00:01",
                               "8000",
                               {1}},
                      ScanCase{"OneSample",
                               1,
                               8000,
                               {"Wave length: 1 bytes", "Wave rate: 8000 Hz", "Wave time: 00:00",
                                "Total size: 1 ZAV-disks"},
                               "TIME: 00:00",
                               "8000",
                               {1}},
                      ScanCase{"NoSamples",
                               0,
                               11025,
                               {"Wave length: 0 bytes", "Wave rate: 11025 Hz", "Wave time: 00:00",
                                "Total size: 0 ZAV-disks"},
                               "TIME: 00:00",
                               "11025",
                               {}},
                      ScanCase{"TwoMinutes",
                               1323000,
                               11025,
                               {"Wave length: 1323000 bytes", "Wave rate: 11025 Hz",
                                "Wave time: 02:00", "Total size: 2 ZAV-disks"},
                               "TIME: 02:00",
                               "11025",
                               {80, 50}},
                      ScanCase{"HundredMinutesShowOnlyTwoDigits",
                               6030000,
                               1000,
                               {"Wave length: 6030000 bytes", "Wave rate: 1000 Hz",
                                "Wave time: 00:30", "Total size: 8 ZAV-disks"},
                               "TIME: 00:30",
                               "1000",
                               {80, 80, 80, 80, 80, 80, 80, 29}},
                      ScanCase{"RateAbove16BitsWraps",
                               70000,
                               70000,
                               {"Wave length: 70000 bytes", "Wave rate: 4464 Hz",
                                "Wave time: 00:15", "Total size: 1 ZAV-disks"},
                               "TIME: 00:15",
                               "4464",
                               {7}},
                      ScanCase{"LongestPlan",
                               17203200,
                               44100,
                               {"Wave length: 17203200 bytes", "Wave rate: 44100 Hz",
                                "Wave time: 06:30", "Total size: 21 ZAV-disks"},
                               "TIME: 06:30",
                               "44100",
                               std::vector<std::uint8_t>(21, 80)},
                      ScanCase{"LongerThanThePlan",
                               20000000,
                               44100,
                               {"Wave length: 20000000 bytes", "Wave rate: 44100 Hz",
                                "Wave time: 07:33", "Total size: 25 ZAV-disks"},
                               "TIME: 07:33",
                               "44100",
                               std::vector<std::uint8_t>(21, 80)}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Both extra bodies have odd lengths, 23 and 3, so a walk that forgot a pad byte would land one
// byte off and miss the next tag. A plain search for the text would stop at byte 44, inside the
// LIST chunk.
TEST(WaveScan, FindsTheDataChunkByWalkingChunksNotByText) {
    // A LIST chunk whose text says "data", and an odd-sized chunk with its pad byte.
    const std::string text = "data is here, not a tag";
    Bytes extra = testing_support::riffchunk("LIST", Bytes(text.begin(), text.end()));
    const Bytes odd = testing_support::riffchunk("odd ", Bytes{'d', 'a', 't'});
    extra.insert(extra.end(), odd.begin(), odd.end());
    const auto scan = zav::wavecheck(headerwindow(5000, 11025, extra));
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->wavelen, 5000);
    // The extra chunks take 32 + 12 = 44 bytes, so the samples are expected at 88.
    EXPECT_EQ(scan->waveofs, 44 + static_cast<std::int32_t>(extra.size()));
}

// A window that must give no scan, and the name its test runs under.
struct Rejection {
    const char* name;
    zav::ScanWindow window;
};
// Without this a failure would print the window's raw bytes.
void PrintTo(const Rejection& c, std::ostream* out) {
    *out << c.name;
}

// Copies the text without its closing zero, so "FMT" at 12 leaves the space after it and makes the
// tag "FMT ". In this plain header the tags lie at 0 (RIFF), 8 (WAVE), 12 (fmt) and 36 (data). The
// offset plus the text must stay within the window.
zav::ScanWindow patched(std::uint32_t datasize, std::uint32_t rate, int offset, const char* text) {
    auto window = headerwindow(datasize, rate);
    std::memcpy(window.data() + offset, text, std::strlen(text));
    return window;
}

// A data chunk whose 8-byte header starts at the given offset of the window.
zav::ScanWindow datachunkat(int offset) {
    // The filler chunk starts at 36 and its own header takes 8 bytes: for 248 the body is 204
    // bytes, and 36 + 8 + 204 = 248. The offset must be even and at least 44; an odd one would
    // gain a pad byte and move the data header on by one.
    const int fillsize = offset - 36 - 8;
    return headerwindow(1000, 11025, testing_support::riffchunk("fill", Bytes(fillsize, 'x')));
}

class RejectedHeader : public ::testing::TestWithParam<Rejection> {};

TEST_P(RejectedHeader, GivesNoScan) {
    EXPECT_FALSE(zav::wavecheck(GetParam().window));
}

// Each case breaks one thing in a header that would otherwise pass, except the last, which is all
// zeros. A data header at 250 would end at 258, past the 256 bytes. 65536 has nothing in its low
// 16 bits, so it counts as a rate of 0. A size of 2 to the power 31 is one more than a signed
// 32-bit length can hold.
INSTANTIATE_TEST_SUITE_P(
    Headers, RejectedHeader,
    ::testing::Values(Rejection{"NoRiff", patched(1000, 11025, 0, "RIFX")},
                      Rejection{"NoWave", patched(1000, 11025, 8, "WAVX")},
                      Rejection{"FmtInOtherCase", patched(1000, 11025, 12, "FMT")},
                      Rejection{"NoDataChunk", patched(1000, 11025, 36, "junk")},
                      Rejection{"DataTagInLastSevenBytes", datachunkat(250)},
                      Rejection{"ZeroRate", headerwindow(1000, 0)},
                      Rejection{"ZeroLowRateBits", headerwindow(1000, 65536)},
                      Rejection{"SizeOf2To31", headerwindow(0x80000000u, 11025)},
                      Rejection{"AllZero", {}}),
    [](const ::testing::TestParamInfo<Rejection>& info) { return std::string(info.param.name); });

// The other side of the limit tested with 250 above: the header fills bytes 248 to 255. Only the
// header has to lie in the window; the samples may start right behind it.
TEST(WaveScan, AcceptsADataHeaderEndingAtTheWindowsEnd) {
    const auto scan = zav::wavecheck(datachunkat(248));
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->waveofs, 256);
}

TEST(GetNum, ReadsLittleEndianFromTheWindow) {
    zav::ScanWindow window{};
    const std::uint8_t bytes[] = {0x11, 0x2B, 0x00, 0x80, 0xFF};
    // The bytes lie at 10 to 14 among zeros, so a read from the wrong offset gives another number.
    std::copy(std::begin(bytes), std::end(bytes), window.begin() + 10);
    // 0x11 is the low byte and 0x2B the high one: 0x2B11 is 11025.
    EXPECT_EQ(zav::getnum(window, 10, 2), 11025);
    EXPECT_EQ(zav::getnum(window, 10, 1), 0x11);
    // A count of zero or less reads nothing and gives 0.
    EXPECT_EQ(zav::getnum(window, 10, 0), 0);
    EXPECT_EQ(zav::getnum(window, 10, -3), 0);
    EXPECT_EQ(zav::getnum(window, 11, 3), 0x80002B);
    // The fourth byte, 0xFF, reaches the sign bit, so the result is negative.
    EXPECT_EQ(zav::getnum(window, 11, 4), static_cast<std::int32_t>(0xFF80002Bu)); // no overflow
    // Only the low 32 bits remain: the fifth and sixth bytes are shifted out, leaving the first
    // four.
    EXPECT_EQ(zav::getnum(window, 10, 6), static_cast<std::int32_t>(0x80002B11u)); // wraps
    EXPECT_EQ(zav::getnum(window, 255, 4), 0); // nothing past the window is read
}

} // namespace

// Times as people type them, and as the range messages give them.
TEST(ClockTime, ReadsSecondsAndMinutesAndWritesTenths) {
    // Seconds alone may pass 59, as in "90", but after a colon they must stay below 60, while
    // minutes may run on to 120. A fraction has one to three digits and belongs to the seconds
    // only, and there is at most one colon. Text that breaks a rule gives no value, not zero.
    const std::pair<const char*, std::optional<double>> texts[] = {{"90", 90},
                                                                   {"90.5", 90.5},
                                                                   {"1:30", 90},
                                                                   {"01:30.250", 90.25},
                                                                   {"0:00.001", 0.001},
                                                                   {"120:00", 7200},
                                                                   {"1:60", std::nullopt},
                                                                   {"-1", std::nullopt},
                                                                   {"1.", std::nullopt},
                                                                   {"1.2345", std::nullopt},
                                                                   {"x", std::nullopt},
                                                                   {"", std::nullopt},
                                                                   {"1:2:3", std::nullopt},
                                                                   {"1.5:00", std::nullopt}};
    for (const auto& [text, seconds] : texts) {
        EXPECT_EQ(zav::parseclock(text), seconds) << text;
    }
    EXPECT_EQ(zav::clocktext(0), "00:00.0");
    // Tenths are cut, not rounded: 72.46 seconds would otherwise read 01:12.5.
    EXPECT_EQ(zav::clocktext(72.46), "01:12.4");
    // There is no hours field; the minutes go on past 59.
    EXPECT_EQ(zav::clocktext(3600), "60:00.0");
    // Thousandths read back to the very time they were written from.
    for (const long long milliseconds : {0LL, 1LL, 72345LL, 3599999LL, 7200000LL}) {
        // The comparison is exact, so parsing must give the same double as dividing by 1000 does,
        // not just one close to it.
        EXPECT_EQ(zav::parseclock(zav::clockmillis(milliseconds)),
                  static_cast<double>(milliseconds) / 1000)
            << milliseconds;
    }
    // 72345 milliseconds are 1 minute, 12 seconds and 345 thousandths.
    EXPECT_EQ(zav::clockmillis(72345), "01:12.345");
}
