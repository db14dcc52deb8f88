// Playing through ALSA's default device, which desktops route to PulseAudio or PipeWire.
#include "korvel/player.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace {

constexpr unsigned LATENCY_MICROSECONDS = 200000;
// The stop flag is looked at between blocks, so a smaller block answers a stop sooner: 2048 frames
// last 256 ms at 8000 Hz.
constexpr snd_pcm_uframes_t BLOCK_FRAMES = 2048;
constexpr int MONO = 1;
constexpr int SOFT_RESAMPLE = 1; // ALSA converts a rate the device does not take

class AlsaPlayer : public Player {
public:
    AlsaPlayer(snd_pcm_t* pcm, std::vector<std::uint8_t> samples)
        : Player(std::move(samples)), pcm_(pcm) {
        // Comes last, once pcm_ is set, since play() writes to it.
        begin();
    }
    ~AlsaPlayer() override {
        // Must come before the close, as play() uses the handle until it returns.
        end();
        snd_pcm_close(pcm_);
    }
    AlsaPlayer(const AlsaPlayer&) = delete;
    AlsaPlayer& operator=(const AlsaPlayer&) = delete;

private:
    void play() override {
        const std::vector<std::uint8_t>& all = samples();
        std::size_t at = 0;
        while (at < all.size() && !stopping()) {
            const auto count = std::min<snd_pcm_uframes_t>(BLOCK_FRAMES, all.size() - at);
            // A mono 8-bit frame is one byte, so at counts bytes and frames alike. ALSA may take
            // fewer frames than offered; at moves on by what it took.
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, all.data() + at, count);
            if (written < 0) {
                // Recovers from an underrun, a suspend or an interrupted call, the 1 keeping ALSA
                // from printing a message. After it the same block is offered again, as at has not
                // moved; any other error ends playing.
                written = snd_pcm_recover(pcm_, static_cast<int>(written), 1);
                if (written < 0) {
                    break;
                }
                continue;
            }
            at += static_cast<std::size_t>(written);
            played(at);
        }
        // Drop throws away what is still buffered, for a quick stop; drain waits until it has been
        // heard.
        if (stopping()) {
            snd_pcm_drop(pcm_);
        } else {
            snd_pcm_drain(pcm_);
        }
    }

    snd_pcm_t* pcm_;
};

} // namespace

std::unique_ptr<Player> Player::start(std::vector<std::uint8_t> samples, int rate,
                                      std::string& error) {
    snd_pcm_t* pcm = nullptr;
    if (const int failed = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0); failed < 0) {
        error = std::string("no sound device (") + snd_strerror(failed) + ")";
        return nullptr;
    }
    if (const int failed =
            snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, MONO,
                               static_cast<unsigned>(rate), SOFT_RESAMPLE, LATENCY_MICROSECONDS);
        failed < 0) {
        // No AlsaPlayer owns the handle yet, so it is closed here.
        snd_pcm_close(pcm);
        error = "the sound device does not play " + std::to_string(rate) + " Hz (" +
                snd_strerror(failed) + ")";
        return nullptr;
    }
    return std::make_unique<AlsaPlayer>(pcm, std::move(samples));
}
