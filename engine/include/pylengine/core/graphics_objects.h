// The platform graphics objects in the engine context: the device, its sprite batch and the surfaces
// kept across a frame.
#pragma once

namespace pyl {

struct GraphicsObjects {};

}  // namespace pyl
