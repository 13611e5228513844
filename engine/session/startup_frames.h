// The start-up frames that settle the device and the frame timing after the display opens or the logo
// splash ends.
#pragma once

#include "render/scene_state.h"

namespace pyl {

// 25 empty frames (Scene::Begin, Scene::Render, a 25 ms wait) that settle the device and the frame timing,
// with the overlay of `scene` off while they run.
void FlushStartupFrames(SceneState& scene);

}  // namespace pyl
