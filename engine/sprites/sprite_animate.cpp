// SpriteAnimate: see pylengine/sprite_animate.h; and the animation step of the sprite pass.
#include "pylengine/sprite_animate.h"

#include "sprites/sprite_pass.h"

namespace pyl {

void StepAnimation(std::int32_t /*sprite*/, SpriteRecord& /*record*/, float /*delta*/) {
    // No animation mode advances yet: the sprite keeps its frame.
}

}  // namespace pyl
