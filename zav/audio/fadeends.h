// The ends of a recording (or of the part of it that becomes disks) brought to silence: a short
// raised-cosine fade in at its start and out at its end, so that an 8-bit player does not click
// where the sound starts and stops away from the midpoint.
#pragma once

#include "zav/audio/stage.h"

#include <cstddef>
#include <vector>

namespace zav::audioimport {

class FadeEnds : public Stage {
public:
    // Fades of milliseconds at rate; a recording shorter than both still starts and ends in
    // silence, the two curves overlapping.
    FadeEnds(int rate, int milliseconds);

    // Fades the start in, and holds back the last samples until the end is known.
    void process(std::vector<float>& samples) override;
    // The held samples faded out: the last one is silence.
    bool flush(std::vector<float>& samples) override;

private:
    // The fade's gain at position of length samples: 0 at 0, rising to 1 at length.
    double rise(std::size_t position) const;

    std::size_t length_;
    std::size_t seen_ = 0;
    // The last length_ samples (fewer at the start), held back until the end is known.
    std::vector<float> held_;
};

} // namespace zav::audioimport
