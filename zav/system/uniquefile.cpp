/*
 * Draws random names and lets an exclusive create settle whether one is free, so no gap opens
 * between a check and the creation. A taken name (EEXIST) leads to another draw, up to ATTEMPTS
 * times, while other errors are raised at once. The platform's create calls report through errno.
 */
#include "zav/system/uniquefile.h"

#include "zav/system/ioerror.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace zav {

namespace {

constexpr int ATTEMPTS = 100;
constexpr int RANDOM_LETTERS = 8;
constexpr const char* LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Must match the length of LETTERS (26 + 26 + 10): pick includes both its ends, so it gives 0 to
// 61.
constexpr int LETTER_COUNT = 62;
constexpr const char* PART_ENDING = ".part";

std::string randomletters() {
    // One generator for each thread, seeded at its first use, so concurrent callers share no state
    // and need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, LETTER_COUNT - 1);
    std::string letters;
    for (int i = 0; i < RANDOM_LETTERS; ++i) {
        letters += LETTERS[pick(generator)];
    }
    return letters;
}

} // namespace

// Does not look at the disk: the name is only very likely to be free, so callers must create it
// exclusively. Stem "a.wav" and ending ".part" could give "a.wav.k3Zp9QaB.part".
std::filesystem::path uniquename(const std::filesystem::path& folder, const std::string& stem,
                                 const std::string& ending) {
    return folder / std::filesystem::path(stem + "." + randomletters() + ending);
}

NewFile createpartfile(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    const std::string stem = file.filename().string();
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::filesystem::path part = uniquename(folder, stem, PART_ENDING);
        // Cleared so that an EEXIST left by an earlier call cannot be taken for this one's reason.
        errno = 0;
        if (std::FILE* stream = createnewfile(part)) {
            return {part, stream};
        }
        if (errno != EEXIST) {
            throw IoError(Say::CannotCreate, file, std::strerror(errno));
        }
    }
    throw IoError(Say::CannotCreateBeside, file, Say::EveryNameTaken);
}

bool canwritein(const std::filesystem::path& folder) {
    const std::filesystem::path probe = uniquename(folder, ".write-test", "");
    std::FILE* stream = createnewfile(probe);
    if (stream == nullptr) {
        return false;
    }
    // Closed before the removal, since Windows does not remove a file that is still open this way.
    std::fclose(stream);
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return true;
}

std::filesystem::path create_unique_folder(const std::filesystem::path& parent,
                                           const std::string& prefix) {
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const std::filesystem::path folder = parent / (prefix + randomletters());
        if (create_private_folder(folder)) {
            return folder;
        }
        if (errno != EEXIST) {
            throw IoError(Say::CannotCreateTemporaryFolder, parent, std::strerror(errno));
        }
    }
    throw IoError(Say::CannotCreateTemporaryFolder, parent, Say::EveryNameTaken);
}

} // namespace zav
