// Private: the anti-alias filter used when a source plays faster than the device's rate (more source
// frames per output frame than one). A windowed-sinc low-pass at the device's Nyquist frequency, sampled
// once per ratio into a polyphase table, so mixing a frame costs one short dot product per channel.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace plat::detail {

class ResampleFilter {
public:
    static constexpr int kPhases = 256;  // fractional positions resolved to 1/256 of a source frame
    static constexpr int kMaxTaps = 64;  // the kernel's length is capped for very high ratios

    // `step` is source frames per output frame, above 1.
    explicit ResampleFilter(double step);

    double Step() const { return step_; }
    int Taps() const { return taps_; }
    // Frames the kernel reaches before the frame at the integer part of the position.
    int Before() const { return before_; }
    // The coefficients for a fractional position (0 <= fraction < 1), Taps() of them, applied to the
    // frames from index - Before() on. The table also answers a fraction that rounds up to 1: its row
    // is then that of the next frame's phase 0 shifted by one tap, so no caller has to carry.
    const float* Coefficients(double fraction) const {
        const auto phase = static_cast<std::size_t>(fraction * kPhases + 0.5);
        return &table_[phase * static_cast<std::size_t>(taps_)];
    }

private:
    double step_;
    int taps_;
    int before_;
    std::vector<float> table_;  // (kPhases + 1) rows of taps_ coefficients
};

// A dot product of `count` coefficients with `count` samples spaced `stride` floats apart.
inline float FilterDot(const float* coefficients, const float* samples, int count, int stride) {
    // Four partial sums keep the multiply-adds independent of each other.
    float sum[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        sum[0] += coefficients[i] * samples[static_cast<std::ptrdiff_t>(i) * stride];
        sum[1] += coefficients[i + 1] * samples[static_cast<std::ptrdiff_t>(i + 1) * stride];
        sum[2] += coefficients[i + 2] * samples[static_cast<std::ptrdiff_t>(i + 2) * stride];
        sum[3] += coefficients[i + 3] * samples[static_cast<std::ptrdiff_t>(i + 3) * stride];
    }
    for (; i < count; ++i) sum[0] += coefficients[i] * samples[static_cast<std::ptrdiff_t>(i) * stride];
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

// The few filters in use, shared by every source playing at the same ratio. Guarded by the mixer's lock.
class ResampleFilterCache {
public:
    std::shared_ptr<const ResampleFilter> For(double step);

private:
    static constexpr std::size_t kKept = 8;
    std::vector<std::shared_ptr<const ResampleFilter>> filters_;  // most recently used last
};

}  // namespace plat::detail
