// Frame timing in the engine context: Delta, the frame step in milliseconds that every time-based
// motion multiplies by, the history it is computed from, the frame-rate limiter and the frame counter.
#pragma once

#include <array>
#include <cstdint>

namespace pyl {

inline constexpr int kFrameHistorySlots = 10;

struct FrameTiming {
    float Delta = 0.0F;
    std::array<std::int32_t, kFrameHistorySlots + 1> FrameTimeHistory{};  // slots 1 to 10; 0 unused
    std::int32_t HistoryIndex = 0;   // slot written last, 1 to 10 (0 before the first frame)
    std::int32_t LastFrameTick = 0;  // clock reading of the previous frame's end
    std::int32_t FrameTime = 0;      // the frame just ended, in ms, capped at 50
    std::int32_t TargetFrameRate = 0;
    std::int32_t FramePeriod = 0;
    std::int32_t NextFrameDue = 0;
    std::int32_t FrameCount = 0;
    std::int32_t FpsWindowStart = 0;
    std::int32_t MeasuredFps = 0;
};

}  // namespace pyl
