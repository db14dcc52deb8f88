#include "zav/write/floppyset.h"

#include "zav/format/asciicase.h"
#include "zav/format/asciiletters.h"
#include "zav/format/resultlayout.h"
#include "zav/format/trackname.h"
#include "zav/system/binaryfile.h"
#include "zav/system/ioerror.h"
#include "zav/system/wholefile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace zav {

namespace {

constexpr const char* GOTEK_INDEX_PREFIX = "DSKA";
constexpr const char* GOTEK_INDEX_LIST = "DSKA-index.txt";
constexpr const char* GREASEWEAZLE_FORMAT = "zx.trdos.ds80";
constexpr const char* SCRIPT_SH = "write-floppies.sh";
constexpr const char* SCRIPT_CMD = "write-floppies.cmd";
constexpr std::size_t LEAST_FLOPPY_DIGITS = 3;
constexpr std::size_t GOTEK_INDEX_DIGITS = 4; // DSKA0000

// A name fit for a file and for the scripts' quotes alike: what a shell or cmd would read in a
// quoted text (%, ^, !, &, $, `, ', ") made '_'.
std::string plain(const std::string& text) {
    std::string safe = text;
    for (char& c : safe) {
        if (std::string_view("%^!&$`'\"").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return safe;
}

// "001 Kino - Gruppa krovi 1a" for the floppy at index (from 1) of count: every number of a set
// as wide as its count needs, so that the names sort in playing order past 999 floppies too.
std::string floppyname(const Floppy& floppy, std::size_t index, std::size_t count) {
    return widenumber(static_cast<long long>(index), static_cast<long long>(count),
                      LEAST_FLOPPY_DIGITS) +
           " " + plain(floppy.recording) + " " + std::to_string(floppy.disk) +
           (floppy.half == 1 ? "a" : "b");
}

void createfolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw IoError(Say::CannotCreateFolder, folder, error.message());
    }
}

// Copies an image, byte for byte, to a file written whole or not at all.
void copyimage(const std::filesystem::path& image, const std::filesystem::path& to) {
    BinaryFile in(image, BinaryFile::Mode::Read);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.size()));
    bytes.resize(in.read(bytes.data(), bytes.size()));
    writewholefile(to, {{bytes.data(), bytes.size()}});
}

void writetext(const std::filesystem::path& file, const std::string& text) {
    writewholefile(file, {{text.data(), text.size()}});
}

bool isdigit(char c) {
    return c >= '0' && c <= '9';
}

bool digitsonly(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isdigit);
}

// "001 Kino - Gruppa krovi 1a.trd": at least three digits and a space, the disk's number and
// its side at the end.
bool playing_order_name(std::string_view name, std::string_view ending) {
    if (name.size() <= ending.size() || name.substr(name.size() - ending.size()) != ending) {
        return false;
    }
    name.remove_suffix(ending.size());
    const std::size_t space = name.find(' ');
    const std::size_t last = name.rfind(' ');
    if (space == std::string_view::npos || space < LEAST_FLOPPY_DIGITS || last == space ||
        !digitsonly(name.substr(0, space))) {
        return false;
    }
    const std::string_view side = name.substr(last + 1);
    return side.size() >= 2 && (side.back() == 'a' || side.back() == 'b') &&
           digitsonly(side.substr(0, side.size() - 1));
}

// Whether a file of a folder is named as a set of floppies names its files, whatever the case
// of its letters (a FAT stick may show them in capitals).
bool floppysetname(const std::string& filename) {
    const std::string name = asciilower(filename);
    const std::string index = asciilower(GOTEK_INDEX_PREFIX);
    return name == asciilower(GOTEK_INDEX_LIST) || name == SCRIPT_SH || name == SCRIPT_CMD ||
           (name.size() == index.size() + GOTEK_INDEX_DIGITS + 4 &&
            name.compare(0, index.size(), index) == 0 &&
            digitsonly(std::string_view(name).substr(index.size(), GOTEK_INDEX_DIGITS)) &&
            name.ends_with(".trd")) ||
           playing_order_name(name, ".trd") || playing_order_name(name, ".img");
}

} // namespace

void addfloppies(std::vector<Floppy>& floppies, const std::filesystem::path& resultdir,
                 const std::string& recording, int first, int last) {
    for (int disk = first; disk <= last; ++disk) {
        for (const int half : {1, 2}) {
            floppies.push_back(
                {imagepath(resultdir, disk, half, TRD_ENDING), recording, disk, half});
        }
    }
}

std::string floppylabel(const Floppy& floppy) {
    return plain(floppy.recording) + ", disk " + std::to_string(floppy.disk) +
           (floppy.half == 1 ? " side A" : " side B");
}

std::vector<std::filesystem::path> writegotek(const std::vector<Floppy>& floppies,
                                              const std::filesystem::path& folder, bool index) {
    createfolder(folder);
    std::vector<std::filesystem::path> written;
    std::ostringstream list;
    for (std::size_t i = 0; i < floppies.size(); ++i) {
        const std::string name = index ? GOTEK_INDEX_PREFIX + widenumber(static_cast<long long>(i),
                                                                         0, GOTEK_INDEX_DIGITS)
                                       : floppyname(floppies[i], i + 1, floppies.size());
        const std::filesystem::path to =
            folder / std::filesystem::path(std::u8string(name.begin(), name.end()) + u8".trd");
        copyimage(floppies[i].image, to);
        written.push_back(to);
        list << name << ".trd  " << floppylabel(floppies[i]) << "\r\n";
    }
    if (index) {
        writetext(folder / GOTEK_INDEX_LIST, list.str());
        written.push_back(folder / GOTEK_INDEX_LIST);
    }
    return written;
}

std::vector<std::filesystem::path> write_greaseweazle(const std::vector<Floppy>& floppies,
                                                      const std::filesystem::path& folder) {
    createfolder(folder);
    std::vector<std::filesystem::path> written;
    const std::string count = std::to_string(floppies.size());
    std::ostringstream sh;
    sh << "#!/bin/sh\n"
          "# Writes the floppies of this folder in playing order with Greaseweazle, one after\n"
          "# another, each after a prompt; stops at the first that fails.\n"
          "cd \"$(dirname \"$0\")\" || exit 1\n"
          "floppy() {\n"
          "    printf 'Insert floppy %s of %s: %s, then press Enter ' \"$1\" \"$2\" \"$3\"\n"
          "    read -r answer || exit 1\n"
          "    if ! gw write --format="
       << GREASEWEAZLE_FORMAT
       << " \"$4\"; then\n"
          "        echo \"Writing floppy $1 of $2 failed: $3 ($4); stopped\" >&2\n"
          "        exit 1\n"
          "    fi\n"
          "}\n";
    // cmd parses a line before it runs it, and a name's ")" would end a parenthesised block: the
    // names stand only inside quotes on the lines that call the subroutine, and the subroutine
    // shows them through delayed expansion, which no parse sees, on lines outside any block.
    // "call gw" returns here whether gw is a program or a batch file wrapping one; each floppy's
    // result is read with "if errorlevel", as some cmds take "call :label || ..." for a failure
    // whatever the label returned.
    std::ostringstream cmd;
    cmd << "@echo off\r\n"
           "rem Writes the floppies of this folder in playing order with Greaseweazle, one "
           "after\r\n"
           "rem another, each after a prompt; stops at the first that fails.\r\n"
           "setlocal EnableDelayedExpansion\r\n"
           "cd /d \"%~dp0\"\r\n";
    for (std::size_t i = 0; i < floppies.size(); ++i) {
        // In ASCII: cmd reads the script in the console's code page, whichever it is.
        const std::string name =
            asciiletters(floppyname(floppies[i], i + 1, floppies.size())) + ".img";
        const std::filesystem::path to = folder / name;
        copyimage(floppies[i].image, to);
        written.push_back(to);
        const std::string number = std::to_string(i + 1);
        const std::string label = asciiletters(floppylabel(floppies[i]));
        sh << "floppy " << number << " " << count << " '" << label << "' '" << name << "'\n";
        cmd << "call :floppy " << number << " " << count << " \"" << label << "\" \"" << name
            << "\"\r\nif errorlevel 1 goto stopped\r\n";
    }
    sh << "echo \"All " << count << " floppies written\"\n";
    // The window a double click opened stays until a key is pressed, so that its last line can
    // be read.
    cmd << "echo All " << count
        << " floppies written\r\n"
           "pause\r\n"
           "exit /b 0\r\n"
           ":stopped\r\n"
           "pause\r\n"
           "exit /b 1\r\n"
           ":floppy\r\n"
           "set \"label=%~3\"\r\n"
           "set \"image=%~4\"\r\n"
           "echo Insert floppy %1 of %2: !label!, then press Enter\r\n"
           "pause >nul\r\n"
           "call gw write --format="
        << GREASEWEAZLE_FORMAT
        << " \"!image!\"\r\n"
           "if not errorlevel 1 exit /b 0\r\n"
           "echo Writing floppy %1 of %2 failed: !label! (!image!); stopped 1>&2\r\n"
           "exit /b 1\r\n";
    writetext(folder / SCRIPT_SH, sh.str());
    std::error_code error;
    std::filesystem::permissions(folder / SCRIPT_SH,
                                 std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add, error);
    writetext(folder / SCRIPT_CMD, cmd.str());
    written.push_back(folder / SCRIPT_SH);
    written.push_back(folder / SCRIPT_CMD);
    return written;
}

std::vector<std::filesystem::path> floppysetfiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return found;
    }
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && floppysetname(displaypath(it->path().filename()))) {
            found.push_back(it->path());
        }
    }
    if (error) {
        throw IoError(Say::CannotReadFolder, folder, error.message());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t removefloppyset(const std::filesystem::path& folder) {
    const std::vector<std::filesystem::path> files = floppysetfiles(folder);
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error) {
            throw IoError(Say::CannotRemove, file, error.message());
        }
    }
    return files.size();
}

} // namespace zav
