/*
 * Turns a set of found files into a checked half, and reads the bytes that halves describe.
 * recognisehalf sorts the files by type, verifies them and keeps only extents for the samples, so
 * no sample data is loaded until an ExtentReader walks them. The reader gets its streams from
 * openextent, and samebytes runs two readers side by side to compare data that may be split
 * differently.
 */
#include "zav/read/diskhalf.h"

#include "zav/read/volume.h"

#include "zav/format/geometry.h"
#include "zav/format/resultlayout.h"
#include "zav/system/binaryfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace zav {

namespace {
constexpr std::size_t COMPARE_BLOCK = 64 * 1024;

std::string filetext(char type) {
    return std::string(HOBETA_NAME) + ".$" + type;
}

std::uint64_t sumsectors(const std::vector<const FoundFile*>& files) {
    std::uint64_t sectors = 0;
    for (const FoundFile* file : files) {
        sectors += file->sectors;
    }
    return sectors;
}
} // namespace

bool iszavfile(const char* name, char type) {
    const std::string_view zav(HOBETA_NAME);
    // Exactly as many characters as HOBETA_NAME has are read, so name needs no terminating zero
    // but must be that long.
    return std::string_view(name, zav.size()) == zav && type >= HEADER_FILE_TYPE &&
           type <= LAST_SAMPLE_FILE_TYPE;
}

// Checks in a fixed order: one file of each type, a signed header, a known start value, then the
// sector total. Later steps rely on the earlier ones, as bytype holds no null pointer once the
// second loop is through.
Half recognisehalf(const std::vector<FoundFile>& files, const std::string& where) {
    std::array<const FoundFile*, LAST_SAMPLE_FILE_TYPE - HEADER_FILE_TYPE + 1> bytype{};
    for (const FoundFile& file : files) {
        // Type 1 goes to slot 0 and type 8 to slot 7. The types must have passed iszavfile, or the
        // index would leave the array.
        const FoundFile*& slot = bytype[static_cast<std::size_t>(file.type - HEADER_FILE_TYPE)];
        if (slot != nullptr) {
            throw SourceError(Message{
                Say::TwoFilesOfAType,
                {Text{where}, Text{filetext(file.type)}, Text{slot->where}, Text{file.where}}});
        }
        slot = &file;
    }
    for (std::size_t i = 0; i < bytype.size(); ++i) {
        if (bytype[i] == nullptr) {
            throw SourceError(Message{
                Say::FileOfHalfMissing,
                {Text{where},
                 Text{filetext(static_cast<char>(HEADER_FILE_TYPE + static_cast<int>(i)))}}});
        }
    }
    const FoundFile& headerfile = *bytype[0];
    Half half{};
    half.where = where;
    for (const FoundFile* file : bytype) {
        // The eight files of an image share one name, which is listed once; a folder of Hobeta
        // files gives eight names.
        if (std::find(half.files.begin(), half.files.end(), file->body.file) == half.files.end()) {
            half.files.push_back(file->body.file);
        }
    }
    // Takes the header from bytes the reader already has, which saves opening the file again.
    if (headerfile.firstbytes.size() >= sizeof(ZavHeader) &&
        headerfile.body.bytes >= sizeof(ZavHeader)) {
        std::memcpy(&half.header, headerfile.firstbytes.data(), sizeof half.header);
    } else if (headerfile.body.bytes >= sizeof(ZavHeader)) {
        ExtentReader reader({headerfile.body});
        reader.read(reinterpret_cast<std::uint8_t*>(&half.header), sizeof half.header);
    }
    // The length is tested first, because a body too short for a header has left half.header all
    // zeros.
    if (headerfile.body.bytes < sizeof(ZavHeader) || !haszavsignature(half.header)) {
        throw SourceError(
            Message{Say::NoDiskHeader, {Text{headerfile.where}, Text{std::string(SIGNATURE)}}});
    }
    if (headerfile.start == FIRST_HALF_HEADER_START) {
        half.half = 1;
    } else if (headerfile.start == SECOND_HALF_HEADER_START) {
        half.half = HALVES;
    } else {
        throw SourceError(
            Message{Say::StartNamesNoHalf,
                    {Text{headerfile.where}, Number{headerfile.start},
                     Number{FIRST_HALF_HEADER_START}, Number{SECOND_HALF_HEADER_START}}});
    }
    const std::vector<const FoundFile*> samplefiles(bytype.begin() + 1, bytype.end());
    // Only the sum is checked: six files of 255 sectors and one of 70 give 1,600.
    if (const std::uint64_t sectors = sumsectors(samplefiles); sectors != HALF_SECTORS) {
        throw SourceError(Message{Say::HalfSectors,
                                  {Text{where}, Text{filetext(FIRST_SAMPLE_FILE_TYPE)},
                                   Text{filetext(LAST_SAMPLE_FILE_TYPE)},
                                   Number{static_cast<long long>(sectors)}, Number{HALF_SECTORS}}});
    }
    for (const FoundFile* file : samplefiles) {
        half.samples.push_back(file->body);
    }
    return half;
}

std::shared_ptr<BinaryFile> openextent(const Extent& extent) {
    if (extent.opened) {
        return extent.opened;
    }
    // An extent that was kept open never gets here; the others open through their volume, or
    // through the file system when they name none.
    return (extent.volume != nullptr ? *extent.volume : diskvolume()).open(extent.file);
}

struct ExtentReader::Open {
    std::filesystem::path::string_type file;
    std::shared_ptr<BinaryFile> stream;
    // Where this reader left the stream, so that a seek is made only when the next byte lies
    // elsewhere.
    std::uint64_t position = 0;
};

ExtentReader::ExtentReader(std::vector<Extent> extents)
    : extents_(std::move(extents)), open_(std::make_unique<Open>()) {}

ExtentReader::~ExtentReader() = default;

// Each turn reads the part of the request that lies in the current extent, so one call may cross
// several extents and files. index_ and done_ carry the place over to the next call.
void ExtentReader::read(std::uint8_t* buffer, std::size_t count) {
    while (count > 0) {
        if (index_ == extents_.size()) {
            throw SourceError(Message{Say::ReadPastTheFiles});
        }
        const Extent& extent = extents_[index_];
        const std::uint64_t offset = extent.offset + done_;
        if (!open_->stream || open_->file != extent.file) {
            open_->stream = openextent(extent);
            open_->file = extent.file;
            // No real offset equals this value, so the first read after opening always seeks; a
            // stream handed over already open may stand anywhere.
            open_->position = std::uint64_t(-1);
        }
        if (open_->position != offset) {
            open_->stream->seek(static_cast<std::int64_t>(offset));
        }
        // With 1,000 bytes wanted and 300 left in the extent, this turn reads 300 and the next
        // goes on with 700.
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, extent.bytes - done_));
        if (open_->stream->read(buffer, piece) != piece) {
            throw SourceError(
                Message{Say::FileEndsEarly, {File{std::filesystem::path(extent.file)}}});
        }
        open_->position = offset + piece;
        buffer += piece;
        count -= piece;
        done_ += piece;
        if (done_ == extent.bytes) {
            ++index_;
            done_ = 0;
        }
    }
}

bool samebytes(const std::vector<Extent>& first, const std::vector<Extent>& second) {
    std::uint64_t total = 0;
    std::uint64_t othertotal = 0;
    for (const Extent& extent : first) {
        total += extent.bytes;
    }
    for (const Extent& extent : second) {
        othertotal += extent.bytes;
    }
    // Unequal totals settle it without opening a file, and equal ones ensure that neither reader
    // runs out in the loop.
    if (total != othertotal) {
        return false;
    }
    ExtentReader one(first);
    ExtentReader other(second);
    std::vector<std::uint8_t> a(COMPARE_BLOCK);
    std::vector<std::uint8_t> b(COMPARE_BLOCK);
    for (std::uint64_t done = 0; done < total;) {
        // Both readers are asked for the same piece, so extents of 600 and 400 bytes compare
        // correctly with a single one of 1,000.
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(COMPARE_BLOCK, total - done));
        one.read(a.data(), piece);
        other.read(b.data(), piece);
        if (std::memcmp(a.data(), b.data(), piece) != 0) {
            return false;
        }
        done += piece;
    }
    return true;
}

} // namespace zav
