// The Hobeta writer, read back through an independent check of the header.
#include "resultreader.h"
#include "testfiles.h"
#include "zav/format/hobeta.h"
#include "zav/system/binaryfile.h"

#include <gtest/gtest.h>

using testing_support::Bytes;

namespace {

// Takes the whole file, header and body, and narrows the helper's sum to the 16 bits that the
// header stores. It doesn't go through the library's own hobetachecksum, so an error there can't
// cancel itself out in the comparison.
std::uint16_t reference_checksum(const Bytes& file) {
    return static_cast<std::uint16_t>(testing_support::hobetasum(file));
}

// Each of the 15 header bytes counts 257 times, plus its index. Zeros leave just 0 + 1 + ... + 14
// = 105 = 0x69. Bytes of 0xFF give 983,130, which wraps to 90 in 16 bits, so the second case also
// covers the overflow.
TEST(HobetaChecksum, KnownValues) {
    const std::uint8_t zeros[15] = {};
    const std::uint16_t zero = zav::hobeta::hobetachecksum(zeros);
    EXPECT_EQ(zero & 0xFF, 0x69);
    EXPECT_EQ(zero >> 8, 0x00);
    std::uint8_t full[15];
    std::fill(std::begin(full), std::end(full), 0xFF);
    EXPECT_EQ(zav::hobeta::hobetachecksum(full), static_cast<std::uint16_t>(15 * 255 * 257 + 105));
}

TEST(SaveHobeta, WritesHeaderAndBody) {
    testing_support::TempDir dir;
    const Bytes body = testing_support::randombytes(2 * 256, 5);
    zav::hobeta::savehobeta(dir.path(), "ZAV_DISK", '1', 513, 256, 2, body.data());

    const Bytes file = testing_support::readbytes(dir / "ZAV_DISK.$1");
    ASSERT_EQ(file.size(), 17u + 512u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 9), "ZAV_DISK1");
    // Both numbers are stored low byte first: 513 = 0x0201 becomes 01 02 and 256 becomes 00 01.
    // Their two bytes differ, so a swapped order would show. A zero and the sector count, 2,
    // follow.
    EXPECT_EQ((Bytes{file[9], file[10], file[11], file[12], file[13], file[14]}),
              (Bytes{0x01, 0x02, 0x00, 0x01, 0x00, 0x02}));
    const std::uint16_t checksum = reference_checksum(file);
    EXPECT_EQ(file[15], checksum & 0xFF);
    EXPECT_EQ(file[16], checksum >> 8);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), file.begin() + 17));
}

// The first file is the longer one, 255 sectors against 1, so bytes left over from it would show
// in the size.
TEST(SaveHobeta, ASecondWriteReplacesTheFile) {
    testing_support::TempDir dir;
    const Bytes first(255 * 256, 1);
    const Bytes second(256, 2);
    zav::hobeta::savehobeta(dir.path(), "ZAV_DISK", '2', 0, 0, 255, first.data());
    zav::hobeta::savehobeta(dir.path(), "ZAV_DISK", '2', 0, 0, 1, second.data());
    const Bytes file = testing_support::readbytes(dir / "ZAV_DISK.$2");
    ASSERT_EQ(file.size(), 17u + 256u);
    EXPECT_EQ(file.back(), 2);
}

TEST(SaveHobeta, AMissingFolderRaisesAnErrorNamingTheFile) {
    testing_support::TempDir dir;
    const Bytes body(256);
    EXPECT_THROW(
        {
            try {
                zav::hobeta::savehobeta(dir / "absent", "ZAV_DISK", '1', 0, 0, 1, body.data());
            } catch (const zav::IoError& error) {
                EXPECT_EQ(std::string(error.what()), "Cannot create " +
                                                         (dir / "absent" / "ZAV_DISK.$1").string() +
                                                         ": No such file or directory");
                // Thrown again so that EXPECT_THROW sees it; the inner catch is there to check the
                // message.
                throw;
            }
        },
        zav::IoError);
}

} // namespace
