// Shared pieces of the sprite tests: direct access to the store of the calling thread's engine context.
#pragma once

#include <cstdint>
#include <vector>

#include "session/engine_context.h"
#include "sprites/sprite_store.h"

namespace sprite_test {

inline pyl::SpriteStore& Store() {
    return pyl::EngineContext::Current().Sprites;
}

// The record of a sprite that must exist.
inline pyl::SpriteRecord& Rec(std::int32_t sprite) {
    return *Store().Record(sprite);
}

// The draw order as a list of sprite numbers, position 1 first.
inline std::vector<std::int32_t> DrawOrder() {
    const pyl::SpriteStore& store = Store();
    return {store.DrawOrderList.begin() + 1, store.DrawOrderList.end()};
}

}  // namespace sprite_test
