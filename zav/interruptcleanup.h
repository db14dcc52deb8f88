// Temporary files that a program removes when it is interrupted (Ctrl-C, SIGTERM, a closed
// terminal), so that an import's wave of up to 2 GiB or a half-written file never stays behind.
#pragma once

#include <filesystem>

namespace zav {

// Installs the handlers: on an interrupt every registered file is removed, then the program ends
// as the signal would have ended it.
void removetemporariesoninterrupt();

// Registers a temporary file, or a folder that is empty once its registered files are gone,
// for as long as it lives.
class RemovedOnInterrupt {
public:
    explicit RemovedOnInterrupt(std::filesystem::path file);
    ~RemovedOnInterrupt();
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

private:
    std::filesystem::path file_;
    int slot_;
};

} // namespace zav
