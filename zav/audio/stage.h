// One stage of the sound chain, on mono samples from -1 to 1. Every stage takes a block and
// gives out what it has for it: the same samples changed (a filter, a gain), or more or fewer
// where it changes the rate or holds some back to look ahead; once the recording has ended,
// flush() adds what it still holds. A stage whose output may grow far beyond its input (a
// large rise in rate) says how much input it takes at a time.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

namespace zav::audioimport {

class Stage {
public:
    Stage() = default;
    virtual ~Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // samples becomes what the stage gives out for them.
    virtual void process(std::vector<float>& samples) = 0;
    // Adds to samples some of what the stage still holds; true where it may hold more.
    virtual bool flush(std::vector<float>& samples) {
        (void)samples;
        return false;
    }
    // The most samples process() should be given at a time.
    virtual std::size_t largestinput() const { return std::numeric_limits<std::size_t>::max(); }
};

} // namespace zav::audioimport
