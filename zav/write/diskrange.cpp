/*
 * Opens the wave once for all the disks and chooses for each where its samples come from. It stops
 * at the first disk that gives no samples; disks before that stay written.
 */
#include "zav/write/diskrange.h"

#include "zav/system/binaryfile.h"

namespace zav {

std::optional<int> writediskrange(
    DiskPrep& prep, const HeaderTexts& texts, DiskWriter& writer, int first, int last,
    const std::function<void(int disk, const std::vector<std::filesystem::path>& files)>& written) {
    BinaryFile wave(prep.wavepath(), BinaryFile::Mode::Read);
    const std::uint64_t wavesize = wave.size();
    for (int disk = first; disk <= last; ++disk) {
        const std::optional<std::uint64_t> whole = prep.wholediskoffset(disk, wavesize);
        // readdisk runs only when the disk does not lie whole in the file.
        if (!whole && !prep.readdisk(disk)) {
            return disk;
        }
        const auto samples = whole ? DiskSamples::infile(wave, *whole)
                                   : DiskSamples::inmemory(prep.databuf().data());
        // Called after write has returned, so a disk that raised is not reported.
        written(disk, writer.write(makezavheader(texts, disk, prep.trackplan()), samples));
    }
    return std::nullopt;
}

} // namespace zav
