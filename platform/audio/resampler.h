// Private: the anti-alias filter used when a source plays faster than the device's rate (more source
// frames per output frame than one). A windowed-sinc low-pass at the device's Nyquist frequency, sampled
// once per ratio into a polyphase table, so mixing a frame costs one short dot product per channel; and
// the mixing loops that apply it to a run of frames, one per tap count, in a baseline and an AVX2 variant.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace plat::detail {

// A stretch of output frames to be filtered whose kernels all lie inside the samples: from the current
// position up to (not including) `end`, a position no less than Before() and at most the number of frames
// less Taps() - Before() - 1. Each frame is added, times its gain, to the interleaved stereo output.
struct FilterRun {
    const float* left;   // the first channel's samples
    const float* right;  // the second channel's (read by the stereo loops only)
    const float* table;  // the filter's coefficient rows
    int before;
    double end;
    double step;
    float gainLeft;
    float gainRight;
};

// Mixes frames of `run` from `position` into `out` until `frames` are done or the position reaches the
// run's end; moves the position on and returns the number of frames mixed (at least one when the position
// starts before the end).
using FilterRunKernel = int (*)(const FilterRun& run, double& position, float* out, int frames);

// The loop for `taps` coefficients (a multiple of four, at most kMaxTaps) in the x86-64 baseline (plain
// vectors of four elsewhere), and the fastest one the processor runs. The two give the same samples: they
// sum the products in the same order and neither fuses multiply and add.
FilterRunKernel BaselineFilterKernel(int taps, bool stereo);
FilterRunKernel FastFilterKernel(int taps, bool stereo);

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
    const float* Table() const { return table_.data(); }
    // The coefficients for a fractional position (0 <= fraction < 1), Taps() of them, applied to the
    // frames from index - Before() on. The table also answers a fraction that rounds up to 1: its row
    // is then that of the next frame's phase 0 shifted by one tap, so no caller has to carry.
    const float* Coefficients(double fraction) const {
        return &table_[Row(fraction) * static_cast<std::size_t>(taps_)];
    }
    static std::size_t Row(double fraction) { return static_cast<std::size_t>(fraction * kPhases + 0.5); }
    // The mixing loop for this filter's length.
    FilterRunKernel Kernel(bool stereo) const { return stereo ? stereoKernel_ : monoKernel_; }

private:
    double step_;
    int taps_;
    int before_;
    std::vector<float> table_;  // (kPhases + 1) rows of taps_ coefficients
    FilterRunKernel monoKernel_ = nullptr;
    FilterRunKernel stereoKernel_ = nullptr;
};

// Four floats processed together (SSE on x86-64, NEON on ARM), through the compiler's vector extension.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 Load4(const float* at) {
    Float4 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The filter applied to one channel (or two at once, sharing the coefficient loads): `count` (a multiple
// of four) coefficients times as many samples. Of every eight taps the first four are summed in one vector
// and the last four in another (the four of a length that is no multiple of eight join the first), then
// each vector's lanes pairwise and the two sums added: the order the eight-wide loops keep with their
// horizontal adds, so that every path gives the same samples.
template <bool Stereo>
[[gnu::always_inline]] inline void FilterDot(const float* coefficients, const float* first, const float* second,
                                             int count, float& left, float& right) {
    const Float4 zero = {0.0F, 0.0F, 0.0F, 0.0F};
    Float4 lowLeft = Load4(coefficients) * Load4(first);
    Float4 lowRight = Stereo ? Load4(coefficients) * Load4(second) : zero;
    Float4 highLeft = zero;
    Float4 highRight = zero;
    int i = 4;
    if (count >= 8) {
        highLeft = Load4(coefficients + 4) * Load4(first + 4);
        if constexpr (Stereo) highRight = Load4(coefficients + 4) * Load4(second + 4);
        for (i = 8; i + 8 <= count; i += 8) {
            const Float4 low = Load4(coefficients + i);
            const Float4 high = Load4(coefficients + i + 4);
            lowLeft += low * Load4(first + i);
            highLeft += high * Load4(first + i + 4);
            if constexpr (Stereo) {
                lowRight += low * Load4(second + i);
                highRight += high * Load4(second + i + 4);
            }
        }
    }
    if (i < count) {
        const Float4 low = Load4(coefficients + i);
        lowLeft += low * Load4(first + i);
        if constexpr (Stereo) lowRight += low * Load4(second + i);
    }
    left = ((lowLeft[0] + lowLeft[1]) + (lowLeft[2] + lowLeft[3])) +
           ((highLeft[0] + highLeft[1]) + (highLeft[2] + highLeft[3]));
    if constexpr (Stereo) {
        right = ((lowRight[0] + lowRight[1]) + (lowRight[2] + lowRight[3])) +
                ((highRight[0] + highRight[1]) + (highRight[2] + highRight[3]));
    } else {
        right = left;
    }
}

inline void FilterDot2(const float* coefficients, const float* first, const float* second, int count, float& left,
                       float& right) {
    FilterDot<true>(coefficients, first, second, count, left, right);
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
