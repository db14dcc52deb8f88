// The halves of ZAV disks as they are found again: in folders of Hobeta files, in TR-DOS and SCL
// images and in transfer files. A half is known by its contents: the eight files named ZAV_DISK
// with types 1 to 8, the disk header in the first, the half's number in that file's start field.
#pragma once

#include "zav/system/message.h"

#include "zav/format/diskheader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zav {

class BinaryFile;
class Volume;

// A run of bytes inside a file. The name is kept as the system spells it, which takes a fraction
// of a path's memory in sets of thousands of files; the file is opened when its bytes are read,
// from its volume (the file system where none is named).
struct Extent {
    std::filesystem::path::string_type file;
    std::uint64_t offset;
    std::uint64_t bytes;
    const Volume* volume = nullptr;
    // The file as it was opened to be looked at, where it was kept open: read through it, so
    // that each file is opened once.
    std::shared_ptr<BinaryFile> opened{};
};

// A source that does not hold what it should; the text names the file and what is wrong.
class SourceError : public MessageError {
public:
    using MessageError::MessageError;
};

// Receives the warnings of a read (a checksum that an old tool got wrong); each names its file.
using Warn = std::function<void(const Message&)>;

// One file of a half as a Hobeta header, a catalogue or an SCL entry describes it.
struct FoundFile {
    char type;
    std::uint16_t start;
    std::uint8_t sectors;
    Extent body;       // sectors * 256 bytes, which the reader has seen to be there
    std::string where; // the file for messages
    std::vector<std::uint8_t> firstbytes{}; // the body's first bytes, where the reader has them
};

// Whether an 8-character name and a type are those of one of a half's files.
bool iszavfile(const char* name, char type);

struct Half {
    ZavHeader header;
    int half;                    // 1 or 2
    std::vector<Extent> samples; // 409,600 sample bytes in order
    std::string where;           // the folder, image or transfer file it came from
    std::vector<std::filesystem::path::string_type> files{}; // every file it was found in
};

// The half that files make. Raises SourceError naming where (a file missing, a header that is not
// a ZAV header, a start value that names no half, sample files of the wrong size) or IoError.
Half recognisehalf(const std::vector<FoundFile>& files, const std::string& where);

// The extent's file, open for reading. Raises IoError.
std::shared_ptr<BinaryFile> openextent(const Extent& extent);

// Reads the bytes of extents in order, keeping a file open while the extents stay in it.
class ExtentReader {
public:
    explicit ExtentReader(std::vector<Extent> extents);
    ~ExtentReader();
    ExtentReader(const ExtentReader&) = delete;
    ExtentReader& operator=(const ExtentReader&) = delete;
    // Fills buffer with the next count bytes. Raises IoError, SourceError when the extents end
    // first or a file is shorter than it was.
    void read(std::uint8_t* buffer, std::size_t count);

private:
    struct Open;
    std::vector<Extent> extents_;
    std::size_t index_ = 0;
    std::uint64_t done_ = 0; // bytes of the current extent already read
    std::unique_ptr<Open> open_;
};

// Whether two runs of extents hold the same bytes.
bool samebytes(const std::vector<Extent>& first, const std::vector<Extent>& second);

} // namespace zav
