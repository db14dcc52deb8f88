// Temporary files that a program removes when it is interrupted (Ctrl-C, SIGTERM, a closed
// terminal), so that an import's wave of up to 2 GiB or a half-written file never stays behind.
#pragma once

#include <filesystem>
#include <memory>

namespace zav {

// Installs the handlers: on an interrupt every registered file is removed, then the program ends
// as the signal would have ended it.
void remove_temporaries_on_interrupt();

// Holds interrupts back while it lives, so that a file or folder just made is registered before an
// interrupt can end the program; one that came meanwhile is handled when this ends. (Windows has
// no such signals to hold.)
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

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
