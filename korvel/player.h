// Playing a disk's samples as the machine will: 8-bit unsigned mono at the header's rate,
// through the platform's own sound interface (ALSA on Linux, waveOut on Windows), on a thread
// of its own so that the window stays alive.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class Player {
public:
    virtual ~Player() = default; // the platform's player stops at once
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts playing samples at rate (player_posix.cpp, player_windows.cpp); nothing, with the
    // reason in error, when there is no sound device or it refuses the rate.
    static std::unique_ptr<Player> start(std::vector<std::uint8_t> samples, int rate,
                                         std::string& error);

    // Whether every sample has been played (or playing failed on the way).
    bool finished() const { return finished_; }
    // The samples handed to the device so far.
    std::size_t position() const { return position_; }

protected:
    explicit Player(std::vector<std::uint8_t> samples) : samples_(std::move(samples)) {}

    // The platform's loop, on the player's thread: hands samples to the device until they are
    // all played or stopping() says so, counting them with played().
    virtual void play() = 0;
    // Starts the thread (once the platform's player is whole) and stops it (before its device
    // goes).
    void begin() {
        thread_ = std::thread([this] {
            play();
            finished_ = true;
        });
    }
    void end() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool stopping() const { return stop_; }
    void played(std::size_t samples) { position_ = samples; }
    const std::vector<std::uint8_t>& samples() const { return samples_; }

private:
    std::vector<std::uint8_t> samples_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::size_t> position_{0};
    std::thread thread_;
};
