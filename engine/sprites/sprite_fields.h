// Checked reads and writes of one sprite record field, shared by the Sprite member files: a sprite outside
// the store reads as 0 (false) and ignores the write. Each is the whole body of a public member, so the
// store it looks up in the calling thread's context is looked up once, on entry; a routine that walks
// sprites takes the store instead.
#pragma once

#include <cstdint>
#include <type_traits>

#include "sprites/sprite_store.h"

namespace pyl::sprite_fields {

// The store of the calling thread's context, which the Sprite and SpriteEngine members look up on entry.
inline SpriteStore& Store() {
    return SpriteContext::Current().Sprites;
}

template <class T>
T Read(std::int32_t sprite, T SpriteRecord::*field) {
    const SpriteRecord* record = Store().Record(sprite);
    return record != nullptr ? record->*field : T{};
}

template <class T>
void Write(std::int32_t sprite, T SpriteRecord::*field, std::type_identity_t<T> value) {
    SpriteRecord* record = Store().Record(sprite);
    if (record != nullptr) record->*field = value;
}

}  // namespace pyl::sprite_fields
