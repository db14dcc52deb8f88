// Independent readers of the files we write, for tests: Hobeta files, TR-DOS images and SCL
// images read back field by field. A reader refuses anything malformed with a runtime_error
// that says what is wrong.
#pragma once

#include "testfiles.h"

#include <string>
#include <vector>

namespace testing_support {

struct StoredFile {
    std::string name; // 8 characters
    char type;
    unsigned start;
    unsigned length;
    unsigned sectors;
    Bytes body; // sectors * 256 bytes
    bool operator==(const StoredFile&) const = default;
};

StoredFile readhobeta(const Bytes& file);

struct TrdDisk {
    std::string label;
    std::vector<StoredFile> files;
};
TrdDisk readtrd(const Bytes& image);

std::vector<StoredFile> readscl(const Bytes& image);

} // namespace testing_support
