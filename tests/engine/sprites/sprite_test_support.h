// Shared pieces of the sprite tests: direct access to the store of the calling thread's engine context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine_support.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_engine.h"
#include "session/engine_context.h"
#include "sprites/sprite_pass.h"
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

// One step of `sprite` as the pass runs it, with the parts of the calling thread's context; a sprite outside
// the store is left alone (Off).
inline pyl::StepResult StepSprite(std::int32_t sprite, float delta) {
    const pyl::SpriteStepContext steps = pyl::SpriteStepContext::Current();
    pyl::SpriteRecord* record = steps.Pass.Sprites.Record(sprite);
    return record != nullptr ? pyl::RunSpriteEngine(steps, sprite, *record, delta) : pyl::StepResult::Off;
}

// One particle step of `record` with the parts of the calling thread's context.
inline void StepParticles(pyl::SpriteRecord& record, float delta) {
    pyl::DrawParticles(pyl::SpritePassContext::Current(), record, delta);
}

// A store of `sprites` sprites, 8 x 8 each, with the math tables built; frames are stepped by RenderEngine.
class Steps {
public:
    explicit Steps(std::int32_t sprites = 2) {
        engine_test::BuildMathTables();
        sprite.Init(sprites);
        for (std::int32_t s = 1; s <= sprites; ++s) sprite.Activate(s, 0.0F, 0.0F, 1, 0, 0, 0, 0, 8, 8);
    }

    void Frames(std::int32_t count, float delta) {
        pyl::EngineContext::Current().Timing.Delta = delta;
        for (std::int32_t i = 0; i < count; ++i) sprite.RenderEngine(1, sprite.GetInitializedTotal());
    }

    pyl::Sprite sprite;
    pyl::SpriteEngine engine;
};

}  // namespace sprite_test
