// The integrated loudness of mono samples, as EBU R 128 measures it (libebur128).
#pragma once

#include <ebur128.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace zav::audioimport {

class LoudnessMeter {
public:
    explicit LoudnessMeter(int rate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    void add(const float* samples, std::size_t count);
    // In LUFS; nothing for a recording too quiet or too short to measure (silence).
    std::optional<double> integrated() const;
    // The integrated loudness of several recordings as one programme (an album's), in LUFS.
    static std::optional<double> together(const std::vector<const LoudnessMeter*>& meters);

private:
    ebur128_state* state_;
};

} // namespace zav::audioimport
