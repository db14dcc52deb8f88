// A recording decoded to mono, a block at a time, for every pass over it: every frame is
// decoded, so that a damaged recording is refused wherever the damage lies, and the frames within
// the range asked for are mixed down and handed on. A sample that is not a finite number is
// taken as silence.
#pragma once

#include "zav/audio/audioimport.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace zav::audioimport {

// Tells the percentage done each time it grows.
class Progress {
public:
    Progress(const std::function<void(int)>& report, long long total)
        : report_(total > 0 ? report : nullptr), total_(total) {}
    void update(long long done);
    // A pass more than was counted on: the percentage waits while done catches up.
    void extend(long long more) { total_ += more; }

private:
    std::function<void(int)> report_;
    long long total_;
    int shown_ = -1;
};

class MonoDecoder {
public:
    // Raises as the recording's reader does.
    MonoDecoder(const Recording& recording, const Source& source, FrameRange range,
                const std::atomic<bool>* cancelled);
    ~MonoDecoder();
    MonoDecoder(const MonoDecoder&) = delete;
    MonoDecoder& operator=(const MonoDecoder&) = delete;

    // The next block: mono becomes its samples within the range (perhaps none), decoded the
    // frames it had. False once the recording has ended (and decoded to its end whole). Raises
    // DamagedError, UnreadableError, Cancelled once the cancel flag is set.
    bool next(std::vector<float>& mono, std::size_t& decoded);

    int rate() const;
    long long announcedframes() const;
    // The recording's frame that the last block's first sample is.
    long long at() const { return at_; }
    // The frames decoded so far.
    long long frames() const { return position_; }

private:
    std::unique_ptr<SoundReader> reader_;
    std::size_t channels_;
    FrameRange range_;
    const std::atomic<bool>* cancelled_;
    std::unique_ptr<float[]> frames_;
    long long position_ = 0;
    long long at_ = 0;
};

} // namespace zav::audioimport
