/*
 * Hands an open SoundDevice and the samples to a thread and keeps only a shared PlayProgress to
 * follow them by. A timer reads it and turns it into moved() or ended(); stop() asks through it
 * for an end and then joins or detaches the thread.
 */
#include "korvel/player.h"

#include <chrono>

namespace {

constexpr auto STOP_POLL = std::chrono::milliseconds(5);

} // namespace

std::unique_ptr<Player> Player::start(std::vector<std::uint8_t> samples, int rate,
                                      std::uint64_t firstsample, QString& error) {
    std::unique_ptr<SoundDevice> device = SoundDevice::open(rate, error);
    if (!device) {
        return nullptr;
    }
    return std::unique_ptr<Player>(new Player(std::move(device), std::move(samples), firstsample));
}

Player::Player(std::unique_ptr<SoundDevice> device, std::vector<std::uint8_t> samples,
               std::uint64_t firstsample)
    : progress_(std::make_shared<PlayProgress>()), firstsample_(firstsample) {
    // The thread owns the device and the samples: if it has to be left behind, it still holds
    // everything it uses.
    thread_ = std::thread(
        [device = std::move(device), samples = std::move(samples), progress = progress_]() mutable {
            device->play(samples, *progress);
            // The device goes before finished is set, so whoever sees finished knows that the
            // device is released and that a join returns almost at once.
            device.reset();
            progress->finished = true;
        });
    clock_.setInterval(CLOCK_MILLISECONDS);
    connect(&clock_, &QTimer::timeout, this, &Player::tick);
    clock_.start();
}

Player::~Player() {
    stop();
}

void Player::tick() {
    if (progress_->finished) {
        // The clock stops first, so that ended() is said once.
        clock_.stop();
        emit ended();
    } else {
        emit moved(firstsample_ + progress_->position);
    }
}

void Player::stop() {
    clock_.stop();
    // Joined or detached already: a second stop, as the destructor's after an explicit one, ends
    // here.
    if (!thread_.joinable()) {
        return;
    }
    progress_->stop = true;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(STOP_WAIT_MILLISECONDS);
    while (!progress_->finished && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(STOP_POLL);
    }
    if (progress_->finished) {
        thread_.join();
    } else {
        thread_.detach();
    }
}
