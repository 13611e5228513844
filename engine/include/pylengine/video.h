// Full-screen video playback.
// Its members act on the engine context of the calling thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "pylengine/export.h"

namespace pyl {

class PYL_API Video {
public:
    // Plays the video file `fileNameOnly` from the engine's path and returns when it has ended or the
    // player skipped it (Escape, Space or Return, when `canSkip`) and every skip key is up again. The
    // pictures fill the largest rectangle of the proportions `videoWidth` : `videoHeight` that fits
    // `screenScale` percent of the screen, centred; the sound plays through the engine's sound device.
    // `repeat` plays it again from the start at each end, and is honoured only with `canSkip`. Nothing
    // else of the engine runs meanwhile. False at once, without a log line, when the file cannot be
    // played, the display cannot be drawn to, or `videoWidth` or `videoHeight` is 0 or less.
    [[nodiscard]] bool Play(std::string_view fileNameOnly, bool repeat = false, bool canSkip = true,
                            std::int32_t videoWidth = 320, std::int32_t videoHeight = 240,
                            std::int32_t screenScale = 100);
};

}  // namespace pyl
