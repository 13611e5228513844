// The per-frame sprite pass shared by the Sprite render members: the step of one sprite (behaviour,
// animation, value effects), the switch-off from inside that step, the drawing of one sprite, and the
// animation, value-effect and particle steps the pass calls at their places.
#pragma once

#include <cstdint>
#include <vector>

#include "pylplatform/system/random.h"
#include "sprites/sprite_store.h"

namespace pyl {

struct CoreContext;
struct InputState;
struct MapState;
struct MathTables;
struct RenderContext;

// The parts of the engine context that the drawing of sprites and particles reads (and the generator of
// their random shakes and particle draws). A public render member
// looks them up once for its whole pass (SpritePassContext::Current) and hands them down.
struct SpritePassContext {
    // The parts of the calling thread's context.
    static SpritePassContext Current();

    RenderContext& Render;
    SpriteStore& Sprites;
    const MapState& Map;
    const MathTables& Math;
    plat::Random& Random;
};

// The parts of the engine context that the behaviour steps read and change: the pass's parts (the sprite
// store for followed sprites, the map camera, the display), the core part (angle tables, direction cell,
// random generator), the frame's polled input, the button sound player and the spline table. A pass builds
// it once and hands it to the step of every sprite.
struct SpriteStepContext {
    // The pass's parts and the rest of the calling thread's context.
    static SpriteStepContext Current(const SpritePassContext& pass);
    // The same for a caller that holds no pass: every part from the calling thread's context.
    static SpriteStepContext Current();

    SpritePassContext Pass;
    CoreContext& Core;
    const InputState& Input;
    void (*PlaySound)(std::int32_t slot);
    const std::vector<SpriteContext::SplineSegment>& SplineSegments;
};

// What the step did with a sprite.
enum class StepResult {
    Stepped,      // the sprite was on and stays on: it is drawn in this frame
    SwitchedOff,  // the step switched it off (TurnOffInStep has drawn its particles once)
    Off,          // it was off: only a pending Delay counted down (possibly switching it on for the next frame)
};

// How a behaviour step of one frame ended.
enum class StepOutcome {
    GoOn,       // the behaviour continues next frame
    Stop,       // EngineType becomes 0; the sprite stays on where it is
    SwitchOff,  // TurnOffInStep
};

// The step of one sprite for a frame of `delta` ms. An off sprite only counts down its Delay (the frame
// in which it switches on is neither stepped nor drawn). An on sprite runs its behaviour, then its
// animation step (when AnimMode is above 0), then its value effects; any of them may switch it off. The
// caller has found the record of `sprite` in the store and hands the parts of its pass.
StepResult RunSpriteEngine(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);

// Counts down the Delay of an off sprite: Delay = Round(Delay - delta); below 1 the sprite switches on with
// its saved behaviour. Nothing happens when no delay is pending.
void CountDownDelay(SpriteRecord& record, float delta);

// Switches the stepped sprite off from inside its step: Enabled, EngineType and Delay 0, and its particles
// advanced and drawn once (a frame of `delta` ms) with the pass's parts when it has an emitter.
void TurnOffInStep(const SpritePassContext& context, SpriteRecord& record, float delta);

// The behaviour step of one code (codes outside the table, and codes without movement, go on).
StepOutcome RunBehaviour(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta);

// The animation step of a sprite whose AnimMode is above 0, with the definitions of the pass's store. False
// when the animation switched the sprite off (through TurnOffInStep).
bool StepAnimation(const SpritePassContext& pass, SpriteRecord& record, float delta);

// The value effects of an on sprite, each while its switch is on: Scaled, XScaled, YScaled, Rotate, Alpha;
// the sprites they follow, the angle tables and the generator come from the pass. False when an effect
// switched the sprite off (through TurnOffInStep).
bool StepValueEffects(const SpritePassContext& pass, SpriteRecord& record, float delta);

// The particle step of a sprite with an emitter: emits while the sprite is on, moves, fades and draws the
// live particles with the pass's parts.
void DrawParticles(const SpritePassContext& context, SpriteRecord& record, float delta);

}  // namespace pyl
