// Playing a disk's samples as the machine will: 8-bit unsigned mono at the header's rate,
// through the platform's own sound interface, on a thread of its own so that the window stays
// alive. The player keeps its own clock: it says where playing has got and when it has ended.
#pragma once

#include "korvel/sounddevice.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class Player : public QObject {
    Q_OBJECT

public:
    // Stops playing.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts playing samples at rate; firstsample is where they start in the recording, for
    // moved(). Nothing, with the reason in error, when there is no sound device or it refuses
    // the rate.
    static std::unique_ptr<Player> start(std::vector<std::uint8_t> samples, int rate,
                                         std::uint64_t firstsample, QString& error);

    // Stops playing: the device answers a stop at once; one that does not (a stalled driver, a
    // plugin blocked in its own output) is left to its thread, which lets go of it when it can:
    // the window never waits for a device. Nothing is said after it.
    void stop();

    // How long stopping waits for the device before leaving it to its thread.
    static constexpr int STOP_WAIT_MILLISECONDS = 200;
    // How often the player looks at how far playing has got.
    static constexpr int CLOCK_MILLISECONDS = 100;

signals:
    // The sample being played, counted from the recording's start.
    void moved(quint64 sample);
    // Every sample has been played (or playing failed on the way); the last thing said.
    void ended();

private:
    Player(std::unique_ptr<SoundDevice> device, std::vector<std::uint8_t> samples,
           std::uint64_t firstsample);
    void tick();

    std::shared_ptr<PlayProgress> progress_;
    std::uint64_t firstsample_;
    QTimer clock_;
    std::thread thread_;
};
