// Private: the anti-alias filter used when a source plays faster than the device's rate (more source
// frames per output frame than one). A windowed-sinc low-pass at the device's Nyquist frequency, sampled
// once per ratio into a polyphase table, so mixing a frame costs one short dot product per channel.
#pragma once

#include <cstddef>
#include <cstring>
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

// Four floats processed together (SSE on x86-64, NEON on ARM), through the compiler's vector extension.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 Load4(const float* at) {
    Float4 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The filter applied to one channel: `count` (a multiple of four) coefficients times as many samples.
inline float FilterDot(const float* coefficients, const float* samples, int count) {
    Float4 sum = {0.0F, 0.0F, 0.0F, 0.0F};
    for (int i = 0; i < count; i += 4) sum += Load4(coefficients + i) * Load4(samples + i);
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

// The same for two channels at once, sharing the coefficient loads.
inline void FilterDot2(const float* coefficients, const float* first, const float* second, int count, float& left,
                       float& right) {
    Float4 a = {0.0F, 0.0F, 0.0F, 0.0F};
    Float4 b = {0.0F, 0.0F, 0.0F, 0.0F};
    for (int i = 0; i < count; i += 4) {
        const Float4 c = Load4(coefficients + i);
        a += c * Load4(first + i);
        b += c * Load4(second + i);
    }
    left = (a[0] + a[1]) + (a[2] + a[3]);
    right = (b[0] + b[1]) + (b[2] + b[3]);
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
