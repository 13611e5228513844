// The anti-alias filter's table (a Kaiser-windowed sinc per fractional phase, each row normalised to a
// gain of one), the loops that mix a run of frames through it (one per tap count, so the compiler unrolls
// the dot product, in the baseline and an AVX2 variant chosen once by the processor), and the small cache
// that shares tables between sources playing at the same ratio.
#include "resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#define PYL_AUDIO_X86 1
#else
#define PYL_AUDIO_X86 0
#endif

namespace plat::detail {

namespace {

// The pass band ends a little below the device's Nyquist frequency so that the transition band, whose
// width follows from the kernel's length, mostly lies above it: about -1.3 dB at 15 kHz and -60 dB at
// 30 kHz for 96 kHz played at 44.1 kHz.
constexpr double kCutoff = 0.85;      // of the device's Nyquist frequency
constexpr double kZeroCrossings = 5;  // of the sinc on each side of the centre
constexpr double kKaiserBeta = 6.0;

// The modified Bessel function of the first kind, order 0, by its power series.
double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
        if (term < 1e-12 * sum) break;
    }
    return sum;
}

// The frame and coefficient row of a position in one conversion: the row of the fraction rounded to
// 1/kPhases, where a fraction that rounds up to a whole frame gives the next frame's row 0 (the same
// coefficients as the last row of this frame, one tap on).
struct Tap {
    std::int64_t first;  // the first frame the kernel reaches
    std::int64_t row;
};
inline Tap TapOf(double position, int before) {
    const auto phases = static_cast<std::uint64_t>(static_cast<std::int64_t>(position * ResampleFilter::kPhases + 0.5));
    return {static_cast<std::int64_t>(phases / ResampleFilter::kPhases) - before,
            static_cast<std::int64_t>(phases % ResampleFilter::kPhases)};
}

// The baseline loop: the shared dot product with its length known, so that it unrolls.
template <int Taps, bool Stereo>
struct BaselineLoop {
    static int Run(const FilterRun& run, double& position, float* out, int frames) {
        const float* const samplesLeft = run.left;
        const float* const samplesRight = run.right;
        const float* const table = run.table;
        const int before = run.before;
        const double end = run.end;
        const double step = run.step;
        const float gainLeft = run.gainLeft;
        const float gainRight = run.gainRight;
        double at = position;
        int i = 0;
        for (; i < frames && at < end; ++i) {
            const Tap tap = TapOf(at, before);
            float left = 0.0F;
            float right = 0.0F;
            FilterDot<Stereo>(table + tap.row * Taps, samplesLeft + tap.first, samplesRight + tap.first, Taps, left,
                              right);
            out[2 * i] += left * gainLeft;
            out[2 * i + 1] += right * gainRight;
            at += step;
        }
        position = at;
        return i;
    }
};

#if PYL_AUDIO_X86
// Eight taps per instruction. The lower and upper halves of an accumulator are the baseline's two vectors
// of four, the four taps of a length that is no multiple of eight join the lower half, and the horizontal
// adds pair the lanes as the baseline does; multiply and add stay separate (no FMA) so the samples are the
// baseline's (zeros may differ in sign only).
template <int Taps, bool Stereo>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void Accumulate(const float* coefficients,
                                                                              const float* left, const float* right,
                                                                              __m256& accLeft, __m256& accRight) {
    accLeft = _mm256_setzero_ps();
    accRight = _mm256_setzero_ps();
    int m = 0;
    if constexpr (Taps >= 8) {
        const __m256 c = _mm256_loadu_ps(coefficients);
        accLeft = _mm256_mul_ps(c, _mm256_loadu_ps(left));
        if constexpr (Stereo) accRight = _mm256_mul_ps(c, _mm256_loadu_ps(right));
        for (m = 8; m + 8 <= Taps; m += 8) {
            const __m256 c8 = _mm256_loadu_ps(coefficients + m);
            accLeft = _mm256_add_ps(accLeft, _mm256_mul_ps(c8, _mm256_loadu_ps(left + m)));
            if constexpr (Stereo) accRight = _mm256_add_ps(accRight, _mm256_mul_ps(c8, _mm256_loadu_ps(right + m)));
        }
    }
    if constexpr (Taps % 8 != 0) {
        const __m128 c = _mm_loadu_ps(coefficients + m);
        accLeft = _mm256_add_ps(accLeft, _mm256_zextps128_ps256(_mm_mul_ps(c, _mm_loadu_ps(left + m))));
        if constexpr (Stereo) {
            accRight = _mm256_add_ps(accRight, _mm256_zextps128_ps256(_mm_mul_ps(c, _mm_loadu_ps(right + m))));
        }
    }
    if constexpr (!Stereo) accRight = accLeft;
}

// (left a, right a, left b, right b) from the accumulators of two frames a and b. With l the left lanes of
// a: (l0 + l1, l2 + l3, ...) then ((l0 + l1) + (l2 + l3), ...) in each half, and the halves added last.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m128 SumPair(__m256 leftA, __m256 rightA, __m256 leftB,
                                                                             __m256 rightB) {
    const __m256 sums = _mm256_hadd_ps(_mm256_hadd_ps(leftA, rightA), _mm256_hadd_ps(leftB, rightB));
    return _mm_add_ps(_mm256_castps256_ps128(sums), _mm256_extractf128_ps(sums, 1));
}

// Two frames per pass, so that they share the horizontal adds and one store.
template <int Taps, bool Stereo>
struct Avx2Loop {
    __attribute__((target("avx2"))) static int Run(const FilterRun& run, double& position, float* out, int frames) {
        const float* const samplesLeft = run.left;
        const float* const samplesRight = run.right;
        const float* const table = run.table;
        const int before = run.before;
        const double end = run.end;
        const double step = run.step;
        const __m128 gain = _mm_setr_ps(run.gainLeft, run.gainRight, run.gainLeft, run.gainRight);
        double at = position;
        int i = 0;
        for (; i + 1 < frames; i += 2) {
            const double next = at + step;
            if (!(next < end)) break;
            __m256 leftA;
            __m256 rightA;
            __m256 leftB;
            __m256 rightB;
            const Tap a = TapOf(at, before);
            const Tap b = TapOf(next, before);
            Accumulate<Taps, Stereo>(table + a.row * Taps, samplesLeft + a.first, samplesRight + a.first, leftA,
                                     rightA);
            Accumulate<Taps, Stereo>(table + b.row * Taps, samplesLeft + b.first, samplesRight + b.first, leftB,
                                     rightB);
            float* const pair = out + 2 * static_cast<std::ptrdiff_t>(i);
            _mm_storeu_ps(pair,
                          _mm_add_ps(_mm_loadu_ps(pair), _mm_mul_ps(SumPair(leftA, rightA, leftB, rightB), gain)));
            at = next + step;
        }
        if (i < frames && at < end) {
            __m256 left;
            __m256 right;
            const Tap tap = TapOf(at, before);
            Accumulate<Taps, Stereo>(table + tap.row * Taps, samplesLeft + tap.first, samplesRight + tap.first, left,
                                     right);
            auto* const frame = reinterpret_cast<__m64*>(out + 2 * static_cast<std::ptrdiff_t>(i));
            const __m128 sums = _mm_mul_ps(SumPair(left, right, left, right), gain);
            _mm_storel_pi(frame, _mm_add_ps(_mm_loadl_pi(_mm_setzero_ps(), frame), sums));
            at += step;
            ++i;
        }
        position = at;
        return i;
    }
};

bool HasAvx2() {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    return hasAvx2;
}
#endif

// The loop for `taps` out of one instantiation per multiple of four up to the longest kernel.
template <template <int, bool> class Loop, bool Stereo, std::size_t... Groups>
FilterRunKernel Pick(int taps, std::index_sequence<Groups...> /*groups*/) {
    static constexpr FilterRunKernel kLoops[] = {&Loop<4 * (static_cast<int>(Groups) + 1), Stereo>::Run...};
    return kLoops[static_cast<std::size_t>(taps / 4 - 1)];
}

template <template <int, bool> class Loop>
FilterRunKernel Pick(int taps, bool stereo) {
    constexpr auto groups = std::make_index_sequence<ResampleFilter::kMaxTaps / 4>();
    return stereo ? Pick<Loop, true>(taps, groups) : Pick<Loop, false>(taps, groups);
}

}  // namespace

FilterRunKernel BaselineFilterKernel(int taps, bool stereo) {
    return Pick<BaselineLoop>(taps, stereo);
}

FilterRunKernel FastFilterKernel(int taps, bool stereo) {
#if PYL_AUDIO_X86
    if (HasAvx2()) return Pick<Avx2Loop>(taps, stereo);
#endif
    return BaselineFilterKernel(taps, stereo);
}

ResampleFilter::ResampleFilter(double step) : step_(step) {
    const double cutoff = kCutoff * 0.5 / step;  // cycles per source frame
    // Half the kernel's length in source frames, capped so that a very high ratio stays affordable.
    const double half = std::min(kZeroCrossings * step, kMaxTaps / 2.0);
    // The frames within `half` of a position between frames index and index + 1 (or at index + 1 itself,
    // the last row) lie from index - (ceil(half) - 1) to index + ceil(half).
    const int reach = static_cast<int>(std::ceil(half));
    before_ = reach - 1;
    taps_ = (2 * reach + 3) / 4 * 4;  // whole groups of four for FilterDot
    table_.assign(static_cast<std::size_t>(kPhases + 1) * taps_, 0.0F);
    const double windowNorm = BesselI0(kKaiserBeta);
    std::vector<double> row(static_cast<std::size_t>(taps_));
    for (int phase = 0; phase <= kPhases; ++phase) {
        const double fraction = static_cast<double>(phase) / kPhases;
        double sum = 0.0;
        for (int m = 0; m < taps_; ++m) {
            const double t = m - before_ - fraction;  // distance of tap m from the position, in source frames
            double value = 0.0;
            if (std::abs(t) < half) {
                const double x = std::numbers::pi * 2.0 * cutoff * t;
                const double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
                const double r = t / half;
                value = sinc * BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / windowNorm;
            }
            row[static_cast<std::size_t>(m)] = value;
            sum += value;
        }
        float* out = &table_[static_cast<std::size_t>(phase) * taps_];
        for (int m = 0; m < taps_; ++m) out[m] = static_cast<float>(row[static_cast<std::size_t>(m)] / sum);
    }
    monoKernel_ = FastFilterKernel(taps_, false);
    stereoKernel_ = FastFilterKernel(taps_, true);
}

std::shared_ptr<const ResampleFilter> ResampleFilterCache::For(double step) {
    const auto found =
        std::find_if(filters_.begin(), filters_.end(), [step](const auto& f) { return f->Step() == step; });
    std::shared_ptr<const ResampleFilter> filter;
    if (found != filters_.end()) {
        filter = *found;
        filters_.erase(found);
    } else {
        filter = std::make_shared<const ResampleFilter>(step);
        if (filters_.size() >= kKept) filters_.erase(filters_.begin());
    }
    filters_.push_back(filter);
    return filter;
}

}  // namespace plat::detail
