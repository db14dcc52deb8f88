// The strip's peaks: each column's lowest and highest sample, against the column each sample
// falls in by definition (sample i in column i * columns / samples).
#include "korvel/strippeaks.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::Bytes;

namespace {

constexpr std::uint64_t OFFSET = 44;

std::vector<StripPeak> bydefinition(const Bytes& samples, std::uint64_t count, int columns) {
    std::vector<StripPeak> peaks(static_cast<std::size_t>(columns));
    std::vector<bool> seen(peaks.size(), false);
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(count, samples.size()); ++i) {
        const auto column =
            static_cast<std::size_t>(i * static_cast<std::uint64_t>(columns) / count);
        StripPeak& peak = peaks[column];
        const std::uint8_t sample = samples[static_cast<std::size_t>(i)];
        peak.low = seen[column] ? std::min(peak.low, sample) : sample;
        peak.high = seen[column] ? std::max(peak.high, sample) : sample;
        seen[column] = true;
    }
    return peaks;
}

struct PeakCase {
    const char* name;
    std::size_t samples;   // what the file holds
    std::uint64_t claimed; // what the strip is asked to show
    int columns;
};

class StripPeaksTest : public testing::TestWithParam<PeakCase> {};

TEST_P(StripPeaksTest, EveryColumnHoldsItsOwnSamples) {
    const PeakCase& given = GetParam();
    testing_support::TempDir dir;
    const Bytes samples = testing_support::randombytes(given.samples, 5);
    testing_support::writebytes(dir.path() / "w.wav", testing_support::makewave(samples, 11025));
    const std::atomic<bool> stop{false};
    const std::vector<StripPeak> peaks =
        findpeaks(dir.path() / "w.wav", OFFSET, given.claimed, given.columns, stop);
    const std::vector<StripPeak> expected = bydefinition(samples, given.claimed, given.columns);
    ASSERT_EQ(peaks.size(), expected.size());
    for (std::size_t c = 0; c < peaks.size(); ++c) {
        EXPECT_EQ(peaks[c].low, expected[c].low) << "column " << c;
        EXPECT_EQ(peaks[c].high, expected[c].high) << "column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, StripPeaksTest,
    testing::Values(
        // Fewer samples than columns: most columns hold none and stay silent.
        PeakCase{"fewer_samples_than_columns", 100, 100, 289},
        PeakCase{"uneven_columns", 10007, 10007, 289},
        // Columns straddling the reads of a megabyte.
        PeakCase{"across_read_blocks", 3 * 1048576 + 517, 3 * 1048576 + 517, 289},
        PeakCase{"one_column", 5000, 5000, 1},
        // A wave shorter than its header says: the missing end stays silent.
        PeakCase{"file_shorter_than_claimed", 3000, 9000, 30}),
    [](const testing::TestParamInfo<PeakCase>& info) { return std::string(info.param.name); });

TEST(StripPeaks, AStopLeavesNothing) {
    testing_support::TempDir dir;
    testing_support::writebytes(dir.path() / "w.wav",
                                testing_support::makewave(Bytes(4096, 7), 11025));
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(findpeaks(dir.path() / "w.wav", OFFSET, 4096, 10, stop).empty());
}

} // namespace
