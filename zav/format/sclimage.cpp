/*
 * Collects Hobeta files in memory and lays them out as one SCL image. addfile keeps entries and
 * bodies in two lists, bytes joins them behind the signature and file count, and save writes the
 * result. The object can be reused after clear.
 */
#include "zav/format/sclimage.h"

#include "zav/format/toolarge.h"
#include "zav/system/wholefile.h"

#include <numeric>
#include <stdexcept>

namespace zav::scl {

void Image::clear() {
    entries_.clear();
    bodies_.clear();
}

void Image::addfile(const hobeta::Header& header, const std::uint8_t* body) {
    // Tested before anything is stored, so a refused file leaves the image as it was.
    if (entries_.size() == MAX_FILES) {
        throw TooLargeError(Say::SclTooManyFiles);
    }
    entries_.push_back({header.name, header.type, header.start, header.length, header.sectors});
    // Bodies carry no marks between them; their order must match that of the entries, whose sector
    // counts tell where each one ends.
    bodies_.insert(bodies_.end(), body,
                   body + static_cast<std::size_t>(header.sectors) * BYTES_PER_SECTOR);
}

std::vector<std::uint8_t> Image::bytes() const {
    std::vector<std::uint8_t> image(SIGNATURE.begin(), SIGNATURE.end());
    image.push_back(static_cast<std::uint8_t>(entries_.size()));
    const auto* entries = reinterpret_cast<const std::uint8_t*>(entries_.data());
    image.insert(image.end(), entries, entries + entries_.size() * sizeof(Entry));
    image.insert(image.end(), bodies_.begin(), bodies_.end());
    // Taken before its own four bytes are appended, so it covers the signature, count, entries and
    // bodies. The 32-bit start value keeps the sum unsigned.
    const Le32 checksum(std::accumulate(image.begin(), image.end(), std::uint32_t{0}));
    const auto* sum = reinterpret_cast<const std::uint8_t*>(&checksum);
    image.insert(image.end(), sum, sum + sizeof checksum);
    return image;
}

void Image::save(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> image = bytes();
    writewholefile(file, {{image.data(), image.size()}});
}

} // namespace zav::scl
