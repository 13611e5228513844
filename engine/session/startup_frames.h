// The start-up frames that settle the device and the frame timing after the display opens or the logo
// splash ends.
#pragma once

namespace pyl {

// 25 empty frames (Scene::Begin, Scene::Render, a 25 ms wait) that settle the device and the frame timing,
// with the overlay off while they run.
void FlushStartupFrames();

}  // namespace pyl
