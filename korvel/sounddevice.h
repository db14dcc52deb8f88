// The platform's sound output for 8-bit unsigned mono samples: ALSA's default device on Linux
// (sounddevice_posix.cpp), waveOut on Windows (sounddevice_windows.cpp).
#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the playing thread and the window share: the wish to stop and how far playing has got.
struct PlayProgress {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<std::size_t> position{0}; // the samples handed to the device so far
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default; // lets go of the device
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the default device for samples at rate; nothing, with the reason in error, when there
    // is no sound device or it refuses the rate.
    static std::unique_ptr<SoundDevice> open(int rate, QString& error);

    // Hands samples to the device until all are played or progress.stop is set, counting them in
    // progress.position. It looks at stop at least every STOP_CHECK_MILLISECONDS, however slow
    // the rate, and on a stop drops what the device still holds.
    virtual void play(const std::vector<std::uint8_t>& samples, PlayProgress& progress) = 0;

    static constexpr int STOP_CHECK_MILLISECONDS = 20;

protected:
    SoundDevice() = default;
};
