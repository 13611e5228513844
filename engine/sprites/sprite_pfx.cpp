// SpritePFX: see pylengine/sprite_pfx.h; and the particle step of the sprite pass.
#include "pylengine/sprite_pfx.h"

#include "sprites/sprite_pass.h"

namespace pyl {

void DrawParticles(std::int32_t /*sprite*/, SpriteRecord& /*record*/, float /*delta*/) {
    // No emitter runs yet: there are no particles to move or draw.
}

}  // namespace pyl
