// The frame cycle: begin and render a frame, clear, gamma, overlay, device loss, render targets, screenshots.
// Its members act on the engine context of the calling thread.
#pragma once

namespace pyl {

class Scene {
public:
};

}  // namespace pyl
