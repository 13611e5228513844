// The value effects of the sprite step (Scaled, XScaled, YScaled, Rotate, Alpha), run after the behaviour
// and the animation of each sprite that is on.
#include "sprites/sprite_pass.h"

namespace pyl {

bool StepValueEffects(std::int32_t /*sprite*/, SpriteRecord& /*record*/, float /*delta*/) {
    // No value effect runs yet: the sprite stays on.
    return true;
}

}  // namespace pyl
