// Texture drawing state in the engine context: the last blend values given to the device, the
// arguments of sprite-batch draws and the transform of skewed draws.
#pragma once

namespace pyl {

struct BlendStateCache {};

struct SpriteDrawArgs {};

struct SkewMatrix {};

}  // namespace pyl
