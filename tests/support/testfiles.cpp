/*
 * Makes, reads and removes the files that tests work on, and runs shell commands for them. A wave
 * is put together in memory: little-endian fields and padded chunks are appended to one byte
 * vector, the chunks are wrapped in a RIFF chunk, and the finished bytes go to disk in one write.
 * A file that cannot be opened or written throws, while a command's outcome comes back as a
 * number. Paths put into a command go through the quoting function first.
 */
#include "testfiles.h"

#include "zav/system/uniquefile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testing_support {

namespace {
// Low byte first: 11025 in 2 bytes gives 0x11, 0x2B. At most 4 bytes may be asked for, as a 32-bit
// value cannot be shifted by 32.
void putle(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
} // namespace

TempDir::TempDir()
    : path_(zav::create_unique_folder(std::filesystem::temp_directory_path(), "korveltest-")) {
    // Open to all, so that tests can run a program with fewer rights inside.
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
}

TempDir::~TempDir() {
    std::error_code ignored;
#ifndef _WIN32
    // Without write permission on a folder its entries cannot be removed, so the rights come back
    // before the removal.
    run("chmod -R u+rwx " + quoted(path_) + " 2>/dev/null"); // what a test made read-only
#endif
    // The error code form reports a failure instead of throwing; an exception leaving a destructor
    // would end the test program.
    std::filesystem::remove_all(path_, ignored);
}

Bytes readbytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> sortednames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void writebytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failure that the stream's destructor would swallow. A file that
    // could not be opened is caught here too, since the stream stays in its failed state.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

Bytes randombytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

Bytes riffchunk(const std::string& id, const Bytes& body) {
    Bytes chunk(id.begin(), id.end());
    // The size field leaves out the pad byte: a body of 3 bytes says 3 but makes a chunk of 8 + 3
    // + 1 = 12.
    putle(chunk, static_cast<std::uint32_t>(body.size()), 4);
    append(chunk, body);
    if (body.size() % 2 != 0) {
        chunk.push_back(0);
    }
    return chunk;
}

// Without extra chunks the samples start at byte 44: 12 for RIFF and WAVE, 24 for "fmt ", 8 for
// the data header. Extra chunks must come whole and padded, as riffchunk makes them.
Bytes makewave(const Bytes& samples, std::uint32_t rate, const Bytes& extrachunks) {
    Bytes format;
    putle(format, 1, 2);    // PCM
    putle(format, 1, 2);    // mono
    putle(format, rate, 4); // sample rate
    putle(format, rate, 4); // bytes per second
    putle(format, 1, 2);    // block align
    putle(format, 8, 2);    // bits per sample
    Bytes body{'W', 'A', 'V', 'E'};
    append(body, riffchunk("fmt ", format));
    append(body, extrachunks);
    append(body, riffchunk("data", samples));
    return riffchunk("RIFF", body);
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
#ifdef _WIN32
    return status;
#else
    // POSIX packs the exit code into a wait status, so it is unpacked here; a shell ended by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string programfile(const std::string& name) {
#ifdef _WIN32
    return name + ".exe";
#else
    return name;
#endif
}

std::string native(const std::string& path) {
    return std::filesystem::path(path).make_preferred().string();
}

std::string quoted(const std::filesystem::path& path) {
    std::string result = "'";
    for (const char c : path.string()) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped quote and opens it again.
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

std::string asunprivileged() {
#ifdef _WIN32
    return "";
#else
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
#endif
}

bool havesox() {
#ifdef _WIN32
    return false; // the tests run sox through a POSIX shell
#else
    return run("command -v sox >/dev/null 2>&1") == 0;
#endif
}

void noisewave(const std::filesystem::path& file, std::size_t samples, std::uint32_t rate) {
    // The length is also the seed, so waves of equal length hold the same noise.
    writebytes(file, makewave(randombytes(samples, static_cast<std::uint32_t>(samples)), rate));
}

} // namespace testing_support
