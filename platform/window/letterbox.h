// Where a frame lands in a window: the largest rectangle of the frame's shape centred in the window, with
// black bars on the two sides left over. Kept apart from SDL so the arithmetic is testable without a display.
#pragma once

namespace plat::detail {

struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 0.0;  // output pixels per frame pixel

    bool operator==(const FrameRect&) const = default;
};

// The frame of `frameWidth` x `frameHeight` scaled to fit `outputWidth` x `outputHeight` and centred; an
// empty rectangle when either size is empty.
FrameRect LetterboxRect(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

}  // namespace plat::detail
