// zavconv's run: scan the wave, then write each disk asked for as Hobeta folders (and TR-DOS
// images), one disk at a time through fixed buffers; an album recording by recording.
#pragma once

#include "zav/audio/recordingroad.h"
#include "zav/format/diskheader.h"
#include "zav/write/floppyset.h"
#include "zavconv/options.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace zavconv {

// Carries out the options; returns the exit status. Reports go to out, errors to err.
int convert(const Options& options, std::ostream& out, std::ostream& err);

// The same for an album (zavconv/album.cpp).
int convertalbum(const Options& options, std::ostream& out, std::ostream& err);

// What the options ask of one recording's road.
zav::RoadRequest roadrequest(const Options& options, const std::filesystem::path& recording);

// The texts of every disk's header: the name, and the options' time and rate, else the scan's.
zav::HeaderTexts headertexts(const Options& options, const std::string& name,
                             const zav::WaveScan& scan);

// Says what the road warns of, on err, and what it did and the header carries, on out.
void saywarnings(const zav::RoadResult& result, const std::filesystem::path& recording,
                 std::ostream& err);
void sayroad(const zav::RoadResult& result, const zav::HeaderTexts& texts, std::ostream& out);

// Whether the disks asked for of a recording filling total can be written; says why not.
bool disksinrange(const Options& options, const std::filesystem::path& recording, int total,
                  std::ostream& err);

// The TRD images a Gotek drive or Greaseweazle takes, made beside the disks where asked for.
zav::ImageKinds imagekinds(const Options& options);

// Whether the folders of --gotek and --greaseweazle hold no earlier set of floppies, or --replace
// is given; says which files stand in the way. Raises IoError.
bool floppyfolders_free(const Options& options, std::ostream& err);

// Hands the floppies, in playing order, to the folders of --gotek and --greaseweazle (with
// --replace, the earlier set there removed first), and takes away the TRD images made only for
// them. Raises IoError.
void handfloppies(const Options& options, const std::vector<zav::Floppy>& floppies,
                  std::ostream& out);

// Creates the output folder the options name. Raises IoError.
void createoutput(const Options& options);

// One recording's disks to write: its scan, the header texts, the folder that receives them.
struct DiskRun {
    zav::WaveScan scan;
    zav::HeaderTexts texts;
    std::filesystem::path resultdir;
    std::filesystem::path recording; // named in messages
};

// Writes the disks the options ask for, one at a time: samples the wave holds whole are taken
// from where they lie, the padded last disk goes through databuf as the window's Save does.
// Returns the exit status. Raises IoError.
int writedisks(zav::DiskPrep& prep, const Options& options, const DiskRun& run, std::ostream& out,
               std::ostream& err);

} // namespace zavconv
