// The letterbox arithmetic of the window presenter.
#include "letterbox.h"

#include <algorithm>
#include <cmath>

namespace plat::detail {

FrameRect LetterboxRect(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    if (frameWidth < 1 || frameHeight < 1 || outputWidth < 1 || outputHeight < 1) return {};
    const double scale =
        std::min(static_cast<double>(outputWidth) / frameWidth, static_cast<double>(outputHeight) / frameHeight);
    // The side that limits the scale fills the output exactly; the other is rounded and never overflows.
    const int width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, outputWidth);
    const int height = std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, outputHeight);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height, scale};
}

}  // namespace plat::detail
