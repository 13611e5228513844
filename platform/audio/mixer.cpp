// The mixer's list handling, the mixing pass and the catch-up of a clock-driven (null) output.
#include "mixer.h"

#include <algorithm>

namespace plat::detail {

namespace {
constexpr int kCatchUpChunkFrames = 4096;
constexpr int kCatchUpMixMs = 250;  // the most of a spell that is mixed when catching up
}  // namespace

std::unique_lock<std::mutex> MixerCore::Lock() {
    std::unique_lock lock(mutex_);
    if (clock_) {
        const std::int32_t now = clock_();
        // Unsigned difference: correct across a wrap of the counter. A clock set back moves nothing and
        // counts on from its new reading.
        const auto moved =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(lastTick_));
        if (moved > 0) elapsedMs_ += moved;
        lastTick_ = now;
        const std::int64_t due = elapsedMs_ * sampleRate_ / 1000;
        scratch_.resize(2 * kCatchUpChunkFrames);
        const std::int64_t mixedAtMost = static_cast<std::int64_t>(sampleRate_) * kCatchUpMixMs / 1000;
        if (due - framesMixed_ > mixedAtMost) {
            SkipLocked(due - mixedAtMost - framesMixed_);
            framesMixed_ = due - mixedAtMost;
        }
        while (framesMixed_ < due) {
            if (sources_.empty()) {  // nothing to hear: skip the rest at once
                framesMixed_ = due;
                break;
            }
            const auto frames = static_cast<int>(std::min<std::int64_t>(due - framesMixed_, kCatchUpChunkFrames));
            MixLocked(scratch_.data(), frames);
            framesMixed_ += frames;
        }
    }
    return lock;
}

void MixerCore::Activate(Source& source) {
    if (source.active_) return;
    source.active_ = true;
    sources_.push_back(&source);
}

void MixerCore::Deactivate(Source& source) {
    if (!source.active_) return;
    source.active_ = false;
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void MixerCore::Mix(float* out, int frames) {
    const std::lock_guard lock(mutex_);
    MixLocked(out, frames);
}

void MixerCore::MixLocked(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0F);
    MixContext context{sampleRate_, filters_, waitForDecoding_};
    std::erase_if(sources_, [&](Source* source) {
        if (source->MixInto(out, frames, context)) return false;
        source->active_ = false;
        return true;
    });
    for (float* sample = out; sample != out + 2 * static_cast<std::ptrdiff_t>(frames); ++sample) {
        *sample = std::clamp(*sample, -1.0F, 1.0F);
    }
}

void MixerCore::SkipLocked(std::int64_t frames) {
    std::erase_if(sources_, [&](Source* source) {
        if (source->Skip(frames, sampleRate_)) return false;
        source->active_ = false;
        return true;
    });
}

void MixerCore::FollowClock(std::function<std::int32_t()> nowMs) {
    const std::lock_guard lock(mutex_);
    clock_ = std::move(nowMs);
    if (clock_) lastTick_ = clock_();
    elapsedMs_ = 0;
    framesMixed_ = 0;
}

}  // namespace plat::detail
