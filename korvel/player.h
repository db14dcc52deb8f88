// Playing a disk's samples as the machine will: 8-bit unsigned mono at the header's rate,
// through the platform's own sound interface, on a thread of its own so that the window stays
// alive.
#pragma once

#include "korvel/sounddevice.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

class Player {
public:
    // Stops playing. The device answers a stop at once; one that does not (a stalled driver, a
    // plugin blocked in its own output) is left to its thread, which lets go of it when it can:
    // the window never waits for a device.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts playing samples at rate; nothing, with the reason in error, when there is no sound
    // device or it refuses the rate.
    static std::unique_ptr<Player> start(std::vector<std::uint8_t> samples, int rate,
                                         std::string& error);

    // Whether every sample has been played (or playing failed on the way).
    bool finished() const { return progress_->finished; }
    // The samples handed to the device so far.
    std::size_t position() const { return progress_->position; }

    // How long stopping waits for the device before leaving it to its thread.
    static constexpr int STOP_WAIT_MILLISECONDS = 200;

private:
    Player(std::unique_ptr<SoundDevice> device, std::vector<std::uint8_t> samples);

    std::shared_ptr<PlayProgress> progress_;
    std::thread thread_;
};
