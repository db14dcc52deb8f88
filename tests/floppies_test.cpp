// From the disks to the drive: a Gotek folder whose names sort in playing order (or by its index
// names), filled onto a FAT stick in that order; Greaseweazle images with scripts that write them
// in playing order and stop at the first failure.
#include "programrun.h"
#include "testfiles.h"
#include "zav/write/floppyset.h"
#include "zavconvrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::Bytes;
using testing_support::ProgramRun;
using testing_support::TempDir;

constexpr std::size_t DISK = 819200;
constexpr std::size_t TRD_BYTES = 655360;
constexpr std::size_t GEOMETRY_BYTE = 0x8E3;
constexpr std::size_t LABEL = 0x8F5;

// A text file as it stands, line ends and all.
std::string textof(const std::filesystem::path& file) {
    const Bytes bytes = testing_support::readbytes(file);
    return {bytes.begin(), bytes.end()};
}

// The lines of a text file, or none where it is missing.
std::vector<std::string> linesof(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What a floppy image holds, read back: the track name and disk zavread finds, and the half its
// TR-DOS label names ("ZAV2_1").
std::string floppyof(const std::filesystem::path& image) {
    const ProgramRun run =
        testing_support::runprogram(ZAVREAD_PATH, {"-l", image.string()}, image.parent_path());
    std::smatch found;
    EXPECT_TRUE(std::regex_search(run.out, found, std::regex("disk (\\d+)  \"([^\"]*)\"")))
        << run.out;
    const Bytes bytes = testing_support::readbytes(image);
    EXPECT_EQ(bytes.size(), TRD_BYTES) << image;
    EXPECT_EQ(bytes.at(GEOMETRY_BYTE), 0x16) << image;
    const char half = static_cast<char>(bytes.at(LABEL + 5));
    return found.empty() ? "" : found[2].str() + " disk " + found[1].str() + " half " + half;
}

class Floppies : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::posixshell()) {
            GTEST_SKIP() << "POSIX only: the checks run shell commands and mtools";
        }
        std::filesystem::create_directories(dir / "album");
        const std::pair<const char*, std::size_t> songs[] = {
            {"1 Intro.wav", DISK + DISK / 2}, {"2 Song.wav", DISK / 3}, {"10 Outro.wav", 2 * DISK}};
        std::uint32_t seed = 1;
        for (const auto& [name, samples] : songs) {
            testing_support::writebytes(
                dir / "album" / name,
                testing_support::makewave(testing_support::randombytes(samples, seed++), 11025));
        }
    }
    // The floppies in playing order, as read back.
    const std::vector<std::string> playing = {
        "01 1 Intro disk 1 half 1",  "01 1 Intro disk 1 half 2",  "01 1 Intro disk 2 half 1",
        "01 1 Intro disk 2 half 2",  "02 2 Song disk 1 half 1",   "02 2 Song disk 1 half 2",
        "03 10 Outro disk 1 half 1", "03 10 Outro disk 1 half 2", "03 10 Outro disk 2 half 1",
        "03 10 Outro disk 2 half 2"};
    TempDir dir;
};

TEST_F(Floppies, AGotekFolderSortsInPlayingOrder) {
    const ProgramRun run = zavconv({"-q", "--gotek", "stick", "album"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = testing_support::sortednames(dir / "stick");
    ASSERT_EQ(names.size(), playing.size());
    EXPECT_EQ(names.front(), "001 1 Intro 1a.trd");
    EXPECT_EQ(names.back(), "010 10 Outro 2b.trd");
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(floppyof(dir / "stick" / names[i]), playing[i]) << names[i];
    }
    // The images are --trd's, made for the stick alone: result keeps only its folders.
    EXPECT_FALSE(std::filesystem::exists(dir / "result" / "01 1 Intro" / "disk1_1.trd"));
    EXPECT_TRUE(std::filesystem::exists(dir / "result" / "01 1 Intro" / "disk1_1"));

    // Copied onto a FAT stick in the order written, the drive lists them in playing order.
    const std::string fat = (dir / "fat.img").string();
    std::string copy =
        "mformat -i '" + fat + "' -C -T 32768 -h 2 -s 32 :: && mcopy -i '" + fat + "'";
    for (const std::string& name : names) {
        copy += " '" + (dir / "stick" / name).string() + "'";
    }
    copy += " :: && mdir -i '" + fat + "' -b :: > '" + (dir / "listed.txt").string() + "'";
    ASSERT_EQ(testing_support::run(copy), 0) << copy;
    std::ifstream listed(dir / "listed.txt");
    std::vector<std::string> onstick;
    for (std::string line; std::getline(listed, line);) {
        onstick.push_back(line.substr(line.find_last_of('/') + 1));
    }
    EXPECT_EQ(onstick, names);
}

TEST_F(Floppies, GotekIndexNamesSayWhichFloppyEachIs) {
    const ProgramRun run =
        zavconv({"-q", "--gotek", "stick", "--gotek-index", "album"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = testing_support::sortednames(dir / "stick");
    ASSERT_EQ(names.size(), playing.size() + 1);
    EXPECT_EQ(names.front(), "DSKA-index.txt"); // '-' sorts before the digits
    for (std::size_t i = 0; i < playing.size(); ++i) {
        EXPECT_EQ(names[i + 1], "DSKA000" + std::to_string(i) + ".trd");
        EXPECT_EQ(floppyof(dir / "stick" / names[i + 1]), playing[i]) << names[i + 1];
    }
    const std::string text = textof(dir / "stick" / "DSKA-index.txt");
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "DSKA0000.trd  1 Intro, disk 1 side A\r\n");
    EXPECT_NE(text.find("DSKA0009.trd  10 Outro, disk 2 side B\r\n"), std::string::npos) << text;
}

TEST_F(Floppies, GreaseweazleScriptsWriteEveryFloppyInOrderAndStopAtAFailure) {
    ProgramRun run = zavconv({"-q", "--trd", "--greaseweazle", "gw", "album"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Each image is its TRD, byte for byte.
    EXPECT_EQ(testing_support::readbytes(dir / "gw" / "004 1 Intro 2b.img"),
              testing_support::readbytes(dir / "result" / "01 1 Intro" / "disk2_2.trd"));
    const std::string sh = textof(dir / "gw" / "write-floppies.sh");
    EXPECT_NE(sh.find("floppy 3 10 '1 Intro, disk 2 side A' '003 1 Intro 2a.img'\n"
                      "floppy 4 10 '1 Intro, disk 2 side B' '004 1 Intro 2b.img'\n"),
              std::string::npos)
        << sh;
    const std::string cmd = textof(dir / "gw" / "write-floppies.cmd");
    EXPECT_NE(cmd.find("call :floppy 10 10 \"10 Outro, disk 2 side B\" \"010 10 Outro 2b.img\"\r\n"
                       "if errorlevel 1 goto stopped\r\n"),
              std::string::npos)
        << cmd;

    // A stand-in gw that logs what it is asked to write; it fails on the floppy named in fail.
    std::filesystem::create_directories(dir / "bin");
    {
        std::ofstream gw(dir / "bin" / "gw");
        gw << "#!/bin/sh\necho \"$*\" >> '" << (dir / "written.txt").string() << "'\n[ -e '"
           << (dir / "fail").string() << "' ] && case \"$3\" in *$(cat '" << (dir / "fail").string()
           << "')*) exit 1;; esac\nexit 0\n";
    }
    std::filesystem::permissions(dir / "bin" / "gw", std::filesystem::perms::owner_all);
    const std::string write = "cd '" + dir.path().string() + "' && yes '' | PATH='" +
                              (dir / "bin").string() +
                              ":'\"$PATH\" sh gw/write-floppies.sh > out.txt 2> err.txt";
    ASSERT_EQ(testing_support::run(write), 0);
    const std::vector<std::string> written = linesof(dir / "written.txt");
    ASSERT_EQ(written.size(), 10U);
    EXPECT_EQ(written[0], "write --format=zx.trdos.ds80 001 1 Intro 1a.img");
    EXPECT_EQ(written[9], "write --format=zx.trdos.ds80 010 10 Outro 2b.img");
    EXPECT_NE(textof(dir / "out.txt")
                  .find("Insert floppy 3 of 10: 1 Intro, disk 2 side A, then press Enter"),
              std::string::npos);

    std::filesystem::remove(dir / "written.txt");
    std::ofstream(dir / "fail") << "005";
    EXPECT_NE(testing_support::run(write), 0);
    EXPECT_EQ(linesof(dir / "written.txt").size(), 5U) << "stopped at the fifth";
    EXPECT_NE(textof(dir / "err.txt").find("Writing floppy 5 of 10 failed: 2 Song, disk 1 side A"),
              std::string::npos);
}

// A folder that holds an earlier set is refused, naming what is there, until --replace: then only
// the earlier set's files go, and the run says how many. An empty folder name is refused too.
TEST_F(Floppies, AnEarlierSetIsNeverMixedWithTheNewOne) {
    ASSERT_EQ(zavconv({"-q", "--gotek", "stick", "--gotek-index", "album"}, dir.path()).status, 0);
    std::ofstream(dir / "stick" / "notes.txt") << "mine";
    std::filesystem::create_directories(dir / "one");
    std::filesystem::copy_file(dir / "album" / "2 Song.wav", dir / "one" / "2 Song.wav");
    ProgramRun run = zavconv({"-q", "--gotek", "stick", "--gotek-index", "one"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("holds the floppies of an earlier set (DSKA-index.txt, DSKA0000.trd, "
                           "DSKA0001.trd, DSKA0002.trd and 7 more): give --replace"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(testing_support::sortednames(dir / "stick").size(), 12U) << "nothing written";

    run = zavconv({"--replace", "--gotek", "stick", "--gotek-index", "one"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Removed 11 files of an earlier set of floppies from stick\n"),
              std::string::npos)
        << run.out;
    const std::vector<std::string> left = {"DSKA-index.txt", "DSKA0000.trd", "DSKA0001.trd",
                                           "notes.txt"};
    EXPECT_EQ(testing_support::sortednames(dir / "stick"), left);
    EXPECT_EQ(linesof(dir / "stick" / "DSKA-index.txt").size(), 2U);

    for (const char* option : {"--gotek", "--greaseweazle"}) {
        run = zavconv({option, "", "one"}, dir.path());
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.err.find(std::string(option) + " takes a folder, not an empty name"),
                  std::string::npos)
            << run.err;
    }
}

// Names that cmd would parse (brackets, &, |, <, >, ^, %, !) stand only inside quotes, outside
// any block, and a Latin-1 letter is written in ASCII, so that the script finds its images in
// any console's code page.
TEST_F(Floppies, TheCmdScriptTakesAnyName) {
    std::filesystem::create_directories(dir / "one");
    std::filesystem::copy_file(dir / "album" / "2 Song.wav", dir / "one" / "x.wav");
    for (const char* name : {"Side A) x (live)&|<>^%!", "Café Motörhead (live)"}) {
        std::filesystem::remove_all(dir / "gw");
        const ProgramRun run =
            zavconv({"-q", "-n", name, "--greaseweazle", "gw", "one/x.wav"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& file : testing_support::sortednames(dir / "gw")) {
            EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char c) {
                return c > ' ' - 1 && c < 127;
            })) << file;
        }
        const std::vector<std::string> lines = linesof(dir / "gw" / "write-floppies.cmd");
        for (std::string line : lines) {
            line.erase(line.find_last_not_of("\r ") + 1);
            EXPECT_TRUE(line.find("(live)") == std::string::npos ||
                        line.rfind("call :floppy ", 0) == 0)
                << line;
            EXPECT_FALSE(line.ends_with("(")) << "no block: " << line;
        }
    }
    EXPECT_EQ(testing_support::sortednames(dir / "gw").front(), "001 Cafe Motorhead (live) 1a.img");
}

// From 1,000 floppies on, every number has as many digits as the set's count, so that the names
// still sort in playing order.
TEST(FloppyNames, ThousandsOfFloppiesStillSortInPlayingOrder) {
    TempDir dir;
    testing_support::writebytes(dir / "image.trd", Bytes{1});
    std::vector<zav::Floppy> floppies;
    zav::addfloppies(floppies, dir / "result", "b", 1, 500);
    for (zav::Floppy& floppy : floppies) {
        floppy.image = dir / "image.trd";
    }
    zav::addfloppies(floppies, dir / "result", "a", 1, 1);
    floppies.back().image = floppies.front().image;
    floppies[floppies.size() - 2].image = floppies.front().image;
    zav::writegotek(floppies, dir / "stick", false);
    const std::vector<std::string> names = testing_support::sortednames(dir / "stick");
    ASSERT_EQ(names.size(), 1002U);
    EXPECT_EQ(names.front(), "0001 b 1a.trd");
    EXPECT_EQ(names[999], "1000 b 500b.trd");
    EXPECT_EQ(names.back(), "1002 a 1b.trd");
}

} // namespace
