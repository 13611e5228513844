// Scene settings in the engine context: clear flags, background colour and flash, overlay, gamma,
// viewport, screenshot counter, device-reset flag.
#pragma once

namespace pyl {

struct SceneState {};

}  // namespace pyl
