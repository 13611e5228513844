// The anti-alias filter's table (a Kaiser-windowed sinc per fractional phase, each row normalised to a
// gain of one) and the small cache that shares tables between sources playing at the same ratio.
#include "resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

}  // namespace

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
