// Playing through ALSA's default device, which desktops route to PulseAudio or PipeWire. The
// device is opened non-blocking and waited for in short steps, so that a stop is seen at once
// whatever the rate: a blocking write of a block at 100 Hz would take many seconds.
#include "korvel/sounddevice.h"

#include "korvel/language.h"

#include <QCoreApplication>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr unsigned LATENCY_MICROSECONDS = 200000;
constexpr snd_pcm_uframes_t BLOCK_FRAMES = 2048;
constexpr int MONO = 1;
constexpr int SOFT_RESAMPLE = 1; // ALSA converts a rate the device does not take

class AlsaDevice : public SoundDevice {
public:
    explicit AlsaDevice(snd_pcm_t* pcm) : pcm_(pcm) {}
    ~AlsaDevice() override { snd_pcm_close(pcm_); }
    AlsaDevice(const AlsaDevice&) = delete;
    AlsaDevice& operator=(const AlsaDevice&) = delete;

    void play(const std::vector<std::uint8_t>& samples, PlayProgress& progress) override {
        std::size_t at = 0;
        while (at < samples.size() && !progress.stop) {
            const auto count = std::min<snd_pcm_uframes_t>(BLOCK_FRAMES, samples.size() - at);
            const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples.data() + at, count);
            if (written == -EAGAIN) {
                snd_pcm_wait(pcm_, STOP_CHECK_MILLISECONDS);
                continue;
            }
            if (written < 0) {
                if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
                    break;
                }
                continue;
            }
            at += static_cast<std::size_t>(written);
            progress.position = at;
        }
        if (!progress.stop) {
            drain(progress);
        }
        snd_pcm_drop(pcm_);
    }

private:
    // Waits until the device has played what it holds, or a stop.
    void drain(const PlayProgress& progress) {
        if (snd_pcm_drain(pcm_) != -EAGAIN) {
            return;
        }
        while (!progress.stop && snd_pcm_state(pcm_) == SND_PCM_STATE_DRAINING) {
            std::this_thread::sleep_for(std::chrono::milliseconds(STOP_CHECK_MILLISECONDS));
        }
    }

    snd_pcm_t* pcm_;
};

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(int rate, QString& error) {
    snd_pcm_t* pcm = nullptr;
    if (const int failed = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        failed < 0) {
        error = QCoreApplication::translate("SoundDevice", "no sound device (%1)")
                    .arg(QString::fromLocal8Bit(snd_strerror(failed)));
        return nullptr;
    }
    if (const int failed =
            snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, MONO,
                               static_cast<unsigned>(rate), SOFT_RESAMPLE, LATENCY_MICROSECONDS);
        failed < 0) {
        snd_pcm_close(pcm);
        error =
            QCoreApplication::translate("SoundDevice", "the sound device does not play %1 Hz (%2)")
                .arg(linenumber(rate), QString::fromLocal8Bit(snd_strerror(failed)));
        return nullptr;
    }
    return std::make_unique<AlsaDevice>(pcm);
}
