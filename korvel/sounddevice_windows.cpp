// Playing through waveOut, Windows' own interface for plain PCM samples.
#include "korvel/sounddevice.h"

#include "korvel/language.h"

#include <QCoreApplication>

#include <windows.h>

#include <mmsystem.h> // after windows.h, which it needs

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t BLOCK_BYTES = 8192;
constexpr std::size_t BLOCKS = 4; // queued at once: about 3 s at 11,025 Hz
constexpr WORD MONO = 1;
constexpr WORD EIGHT_BITS = 8;

// The first conversion only measures. With a length of -1 it counts the closing zero too, so the
// string is made one shorter, and the second call writes that zero over the string's own
// terminator. A failed measure leaves the text empty.
std::string waveouterror(MMRESULT result) {
    std::array<wchar_t, MAXERRORLENGTH> text{};
    waveOutGetErrorTextW(result, text.data(), static_cast<UINT>(text.size()));
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// waveOut plays the blocks handed to it on its own; this loop only hands over the next block
// and looks at the stop between, a few milliseconds apart.
class WaveOutDevice : public SoundDevice {
public:
    explicit WaveOutDevice(HWAVEOUT device) : device_(device) {}
    ~WaveOutDevice() override { waveOutClose(device_); }
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    // A header goes from free (all zero) to prepared and queued, then done, then free again.
    // 20,000 samples fill three headers with 8192, 8192 and 3616 bytes and leave the fourth free,
    // so position reaches 20,000 on the first pass, well before the last sample is heard. With no
    // samples the first pass ends the loop.
    void play(const std::vector<std::uint8_t>& all, PlayProgress& progress) override {
        std::array<WAVEHDR, BLOCKS> headers{};
        std::size_t next = 0;
        while (!progress.stop) {
            bool busy = false;
            for (WAVEHDR& header : headers) {
                if (header.dwFlags & WHDR_PREPARED) {
                    if (!(header.dwFlags & WHDR_DONE)) {
                        busy = true;
                        continue;
                    }
                    // waveOut wants a block unprepared before its header is used again; zeroing it
                    // then clears the done flag and the old pointer too.
                    waveOutUnprepareHeader(device_, &header, sizeof header);
                    header = WAVEHDR{};
                }
                if (next < all.size()) {
                    const std::size_t count = std::min(BLOCK_BYTES, all.size() - next);
                    // waveOut takes a pointer to modifiable bytes it only reads.
                    header.lpData =
                        reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(all.data() + next));
                    header.dwBufferLength = static_cast<DWORD>(count);
                    waveOutPrepareHeader(device_, &header, sizeof header);
                    waveOutWrite(device_, &header, sizeof header);
                    next += count;
                    progress.position = next;
                    busy = true;
                }
            }
            // A pass must find no block playing and none left to queue, so the tail is heard out.
            if (!busy) {
                break;
            }
            Sleep(STOP_CHECK_MILLISECONDS);
        }
        // The blocks point straight into all, so the device must let go of them before play()
        // returns. After a stop the reset marks the queued ones done, and until then they could
        // not be unprepared.
        waveOutReset(device_);
        for (WAVEHDR& header : headers) {
            if (header.dwFlags & WHDR_PREPARED) {
                waveOutUnprepareHeader(device_, &header, sizeof header);
            }
        }
    }

private:
    HWAVEOUT device_;
};

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open(int rate, QString& error) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = MONO;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = EIGHT_BITS;
    // For PCM this and the next field must agree with those above: one byte a frame, so 11,025
    // bytes a second at 11,025 Hz.
    format.nBlockAlign = MONO * EIGHT_BITS / 8;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HWAVEOUT device = nullptr;
    // No callback is asked for, which is why play() polls the done flags.
    const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        error =
            result == WAVERR_BADFORMAT
                ? QCoreApplication::translate("SoundDevice", "the sound device does not play %1 Hz")
                      .arg(linenumber(rate))
                : QCoreApplication::translate("SoundDevice", "no sound device (%1)")
                      .arg(QString::fromStdString(waveouterror(result)));
        return nullptr;
    }
    return std::make_unique<WaveOutDevice>(device);
}
