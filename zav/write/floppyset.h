// The floppies of a recording or an album, in playing order, made ready for the hardware that
// writes or plays them: TR-DOS images for a Gotek drive with FlashFloppy (named so that they sort
// in playing order, or by its DSKA0000 index names), and images with a script that writes them
// with Greaseweazle, one floppy after another.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zav {

// One floppy: the TR-DOS image of one half of a ZAV disk, as the disk writer wrote it.
struct Floppy {
    std::filesystem::path image;
    std::string recording; // as the floppies name it: "Kino - Gruppa krovi"
    int disk = 0;
    int half = 0; // 1 is side A, 2 side B
};

// The floppies of a recording whose disks (and TRD images) lie in resultdir, added in playing
// order: first to last disk, side A before side B.
void addfloppies(std::vector<Floppy>& floppies, const std::filesystem::path& resultdir,
                 const std::string& recording, int first, int last);

// "Kino - Gruppa krovi, disk 2 side A".
std::string floppylabel(const Floppy& floppy);

// Copies the images into folder (created when missing) in playing order, for a Gotek drive:
// "001 Kino - Gruppa krovi 1a.trd", ...; with index, "DSKA0000.trd", ... and "DSKA-index.txt"
// saying which floppy each is. Returns the files written. Raises IoError.
std::vector<std::filesystem::path> writegotek(const std::vector<Floppy>& floppies,
                                              const std::filesystem::path& folder, bool index);

// Copies the images into folder as "001 Kino - Gruppa krovi 1a.img" (a TRD's bytes, as
// Greaseweazle takes them) and writes write-floppies.sh and write-floppies.cmd, which write them
// in playing order with "gw write --format=zx.trdos.ds80", each after a prompt naming the floppy
// to insert, stopping at the first that fails. Returns the files written. Raises IoError.
std::vector<std::filesystem::path> write_greaseweazle(const std::vector<Floppy>& floppies,
                                                      const std::filesystem::path& folder);

// The files in folder that a set of floppies written there before is named by (the Gotek's
// "DSKA0000.trd" and "DSKA-index.txt", "001 ... 1a.trd" and ".img", "write-floppies.sh" and
// ".cmd"), in byte order of their names; nothing for a folder that is not there. Raises IoError.
std::vector<std::filesystem::path> floppysetfiles(const std::filesystem::path& folder);

// Removes the files of an earlier set from folder, and nothing else; returns how many. Raises
// IoError.
std::size_t removefloppyset(const std::filesystem::path& folder);

} // namespace zav
