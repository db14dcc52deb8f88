// The wave scan: which header windows are accepted, and the state and report they produce.
#include "diskprep.h"
#include "recordingwindow.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using testing_support::Bytes;
using testing_support::RecordingWindow;

namespace {

// The mark of a plan entry that belongs to no disk, 255 in the cases below.
constexpr std::uint8_t U = zav::PLAN_UNUSED;

// The 256-byte window of a wave whose data chunk claims datasize bytes.
std::array<std::uint8_t, korvel::HEADER_WINDOW_BYTES>
headerwindow(std::uint32_t datasize, std::uint32_t rate, const Bytes& extrachunks = {}) {
    Bytes wave = testing_support::makewave({}, rate, extrachunks);
    // With no samples given, the wave ends in the header of an empty data chunk, so its last four
    // bytes are the size field. Overwriting them lets a case claim millions of bytes without
    // making them.
    const std::size_t sizefield = wave.size() - 4;
    for (int i = 0; i < 4; ++i) {
        wave[sizefield + i] = static_cast<std::uint8_t>(datasize >> (8 * i));
    }
    std::array<std::uint8_t, korvel::HEADER_WINDOW_BYTES> window{};
    // Extra chunks can make the wave longer than the window, so the copy stops at whichever ends
    // first. A shorter wave leaves zeros behind it.
    std::copy_n(wave.begin(), std::min(wave.size(), window.size()), window.begin());
    return window;
}

// One wave header and all that the scan should make of it: the message lines in their order, the
// texts put in the time and rate fields, and the used part of the plan.
struct ScanCase {
    const char* name;
    std::uint32_t datasize;
    std::uint32_t rate;
    std::vector<std::string> lines;
    std::string timefield;
    std::string ratefield;
    std::vector<std::uint8_t> planstart; // the rest of the plan is 255
};
// GoogleTest finds this by its argument's type and prints the name when a case fails, instead of
// the bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

class WaveScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(WaveScan, ReportsStatePlanAndSelector) {
    const ScanCase& c = GetParam();
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    // The scan works on hdrbuf alone, so the tests fill it directly and need no file.
    prep.hdrbuf = headerwindow(c.datasize, c.rate);

    ASSERT_TRUE(prep.wavecheck());

    EXPECT_EQ(window.messages, c.lines);
    EXPECT_EQ(window.edit3, c.timefield);
    EXPECT_EQ(window.edit4, c.ratefield);
    EXPECT_EQ(prep.wavelen, static_cast<std::int32_t>(c.datasize));
    EXPECT_EQ(prep.waveofs, 44);
    // Rounds up to whole disks: 819201 + 819199 is 1638400, which gives 2, while 819200 gives 1
    // and an empty wave 0.
    const std::int32_t disks = static_cast<std::int32_t>((c.datasize + 819199) / 819200);
    EXPECT_EQ(prep.disktotal, disks);
    // The order is checked as well as the calls: messages first, then the two text fields, then
    // the disk selector, and the disk's description last, when plan and selector are set.
    const std::vector<std::string> order = {
        "addmsg",       "addmsg",     "addmsg",
        "addmsg",       "edit3",      "edit4",
        "min 1",        "position 1", "max " + std::to_string(disks),
        "diskinfoprint"};
    EXPECT_EQ(window.calls, order);

    // Starts from a plan with each entry unused and lays the case's entries over it, so a stray
    // value behind the last disk is caught too.
    std::vector<std::uint8_t> plan(zav::PLAN_ENTRIES, U);
    std::copy(c.planstart.begin(), c.planstart.end(), plan.begin());
    EXPECT_EQ(std::vector<std::uint8_t>(prep.trackplan.begin(), prep.trackplan.end()), plan);
}

// Tracks, disks and time each round in their own way. TwoMinutes leaves 503800 bytes for its
// second disk, 49.2 tracks, so 50. The hundred-minute wave lasts 6030 seconds, 100:30, of which
// the last two digits of the minutes stay. A rate of 70000 keeps its low 16 bits, 4464, and the
// time is worked out from that: 70000 / 4464 gives 15 seconds. The longest plan is 21 * 819200
// bytes; the wave beyond it still counts 25 disks, but only 21 have a plan entry.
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

TEST(WaveScan, FindsTheDataChunkByWalkingChunksNotByText) {
    // A LIST chunk whose text says "data", and an odd-sized chunk with its pad byte.
    const std::string text = "data is here, not a tag";
    Bytes extra = testing_support::riffchunk("LIST", Bytes(text.begin(), text.end()));
    // Three bytes of data need a pad byte that the chunk's size does not count. A walk that forgot
    // it would look for the next tag one byte too early and miss the data chunk.
    const Bytes odd = testing_support::riffchunk("odd ", Bytes{'d', 'a', 't'});
    extra.insert(extra.end(), odd.begin(), odd.end());
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    prep.hdrbuf = headerwindow(5000, 11025, extra);

    ASSERT_TRUE(prep.wavecheck());
    EXPECT_EQ(prep.wavelen, 5000);
    // The extra chunks stand between the format and the data chunk, so they push the samples back
    // by exactly their own length.
    EXPECT_EQ(prep.waveofs, 44 + static_cast<std::int32_t>(extra.size()));
}

TEST(WaveScan, SelectorAndPlanOfAnEmptyWave) {
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    prep.hdrbuf = headerwindow(0, 11025);
    ASSERT_TRUE(prep.wavecheck());
    EXPECT_EQ(prep.disktotal, 0);
    // Disk 0 has no plan entry before it and is shown with 0 tracks. Disk 1 shows the first entry
    // as it stands, which is the unused mark 255 for a wave without samples.
    EXPECT_EQ(prep.diskinfotext(0), "Disk 0 of 0\r\nTracks: 0");
    EXPECT_EQ(prep.diskinfotext(1), "Disk 1 of 0\r\nTracks: 255");
}

// A header window that the scan must refuse, with a name for the test's title.
struct Rejection {
    const char* name;
    std::array<std::uint8_t, korvel::HEADER_WINDOW_BYTES> window;
};
// As for ScanCase, keeps a failure from printing the whole 256-byte window.
void PrintTo(const Rejection& c, std::ostream* out) {
    *out << c.name;
}

std::array<std::uint8_t, korvel::HEADER_WINDOW_BYTES>
patched(std::uint32_t datasize, std::uint32_t rate, int offset, const char* text) {
    auto window = headerwindow(datasize, rate);
    // strlen leaves out the closing zero, so only the letters given are replaced. "FMT" changes
    // three bytes and keeps the space that ends the tag, so the case of the letters is the only
    // difference.
    std::memcpy(window.data() + offset, text, std::strlen(text));
    return window;
}

// A data chunk whose 8-byte header starts at the given offset of the window.
std::array<std::uint8_t, korvel::HEADER_WINDOW_BYTES> datachunkat(int offset) {
    // 36 bytes stand before the filler: 12 of RIFF header and 24 of format chunk. The filler's own
    // header takes 8 more, so an offset of 250 needs 206 bytes of filling. The offset must be at
    // least 44, and even, or a pad byte would move the data chunk on by one.
    const int fillsize = offset - 36 - 8;
    return headerwindow(1000, 11025, testing_support::riffchunk("fill", Bytes(fillsize, 'x')));
}

class RejectedHeader : public ::testing::TestWithParam<Rejection> {};

TEST_P(RejectedHeader, ChangesNothingAndReportsNothing) {
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    // A good wave is scanned first, so that there is a state to lose. Without it a scan that
    // cleared its fields before refusing could pass unnoticed.
    prep.hdrbuf = headerwindow(1000000, 11025);
    ASSERT_TRUE(prep.wavecheck());
    // Forgets the calls of the good scan, so that any found below come from the refused one.
    window.calls.clear();
    window.messages.clear();
    const auto plan = prep.trackplan;

    prep.hdrbuf = GetParam().window;
    EXPECT_FALSE(prep.wavecheck());

    // A refusal makes no call on the window at all, not even a message.
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(prep.wavelen, 1000000);
    EXPECT_EQ(prep.waveofs, 44);
    EXPECT_EQ(prep.disktotal, 2);
    EXPECT_EQ(prep.trackplan, plan);
}

// Tags are patched at their fixed places: 0, 8, 12 and 36. A data header at 250 would end at 258,
// past the window's 256 bytes. The rate is judged by its low 16 bits, which are zero for 65536 as
// well as for 0, and the playing time could not be divided by that. A size of 0x80000000 is one
// more than a signed 32-bit length can hold.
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

TEST(WaveScan, AcceptsADataHeaderEndingAtTheWindowsEnd) {
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    // The header takes bytes 248 to 255, the last place where it fits whole. The samples then
    // start at 256, just behind the window, which is no reason to refuse the wave.
    prep.hdrbuf = datachunkat(248);
    ASSERT_TRUE(prep.wavecheck());
    EXPECT_EQ(prep.waveofs, 256);
}

TEST(GetNum, ReadsLittleEndianFromTheWindow) {
    RecordingWindow window;
    korvel::DiskPrep prep(window, ".");
    const std::uint8_t bytes[] = {0x11, 0x2B, 0x00, 0x80, 0xFF};
    // Placed away from the start, so that a getnum that ignored its offset would read other bytes.
    std::copy(std::begin(bytes), std::end(bytes), prep.hdrbuf.begin() + 10);
    // The low byte comes first: 0x11 + 0x2B * 256 = 11025.
    EXPECT_EQ(prep.getnum(10, 2), 11025);
    EXPECT_EQ(prep.getnum(10, 1), 0x11);
    // A count of zero or less reads no byte and gives 0.
    EXPECT_EQ(prep.getnum(10, 0), 0);
    EXPECT_EQ(prep.getnum(10, -3), 0);
    // With three bytes the top one, 0x80, lands in bits 16 to 23, so the number stays positive. It
    // turns negative only when a fourth byte sets bit 31.
    EXPECT_EQ(prep.getnum(11, 3), 0x80002B);
    EXPECT_EQ(prep.getnum(11, 4), static_cast<std::int32_t>(0xFF80002Bu)); // negative, no overflow
    EXPECT_EQ(prep.getnum(255, 4), 0); // nothing past the window is read
}

} // namespace
