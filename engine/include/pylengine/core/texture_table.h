// The texture table of the engine context: texture slots 1 to MaxTextures.
#pragma once

namespace pyl {

struct TextureTable {};

}  // namespace pyl
