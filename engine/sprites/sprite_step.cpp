// The step of one sprite in the per-frame pass: the Delay countdown of a sprite that is off, the behaviour
// code table, the outcomes of a behaviour step, then the animation step and the value effects.
#include <array>

#include "core/core_context.h"
#include "input/input_state.h"
#include "pylengine/numeric.h"
#include "sprites/spline.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_pass.h"

namespace pyl {

namespace {

using BehaviourStep = StepOutcome (*)(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record,
                                      float delta);

// Sizes the step table and is the upper limit in RunBehaviour, so a new highest code needs this
// raised together with its table entry.
inline constexpr std::int32_t kHighestBehaviourCode = 45;

// The step of each behaviour code 0 to 45; null for the codes without movement (0, 15, 16, 35) and for
// those whose movement is not in the engine yet.
constexpr std::array<BehaviourStep, kHighestBehaviourCode + 1> kBehaviourSteps = [] {
    // The empty braces set each slot to null, so a code left out below is skipped by RunBehaviour
    // instead of calling through a garbage pointer.
    std::array<BehaviourStep, kHighestBehaviourCode + 1> steps{};
    steps[1] = &StepMove;
    steps[2] = &StepPong;
    steps[3] = &StepTrack;
    steps[4] = &StepOrbit;
    steps[5] = &StepTrackIWrap;
    steps[6] = &StepOrbitStillX;
    steps[7] = &StepYCos;
    steps[8] = &StepLatch;
    steps[9] = &StepFrameMove;
    steps[10] = &StepMoveToXY;
    steps[11] = &StepTrackI;
    steps[12] = &StepXSin;
    steps[13] = &StepBillboardY;
    steps[14] = &StepThrust;
    steps[17] = &StepBillboardX;
    steps[18] = &StepYBounce;
    steps[19] = &StepXBounce;
    steps[20] = &StepOrbitStillY;
    steps[21] = &StepOrbitStill;
    steps[22] = &StepOrbitMove;
    steps[23] = &StepKeyMove;
    steps[24] = &StepButton;
    steps[25] = &StepWrap;
    steps[26] = &StepBounceY;
    steps[27] = &StepRoboMove;
    steps[28] = &StepMoveYRepeat;
    steps[29] = &StepMoveXRepeat;
    steps[30] = &StepYCosRepeat;
    steps[31] = &StepXSinRepeat;
    steps[32] = &StepMouse;
    steps[33] = &StepYCosYThrust;
    steps[34] = &StepBounceX;
    steps[36] = &StepJumpAndMove;
    steps[37] = &StepLatchMove;
    steps[38] = &StepThrottle;
    steps[39] = &StepChase;
    steps[40] = &StepLatchRotate;
    steps[41] = &StepSpline;
    steps[42] = &StepOrbitMoveXY;
    steps[43] = &StepTrackIBoundry;
    steps[44] = &StepChaseC;
    steps[45] = &StepChaseCToXY;
    return steps;
}();

// Enabled, EngineType and Delay 0.
void SwitchOff(SpriteRecord& record) {
    record.Enabled = 0;
    record.EngineType = 0;
    // Clearing Delay keeps the sprite off: CountDownDelay returns at once on 0, whereas a leftover
    // value would run down and switch the sprite on again.
    record.Delay = 0;
}

}  // namespace

SpriteStepContext SpriteStepContext::Current(const SpritePassContext& pass) {
    SpriteContext& sprites = SpriteContext::Current();
    return {pass, CoreContext::Current(), InputContext::Current().Input, sprites.PlaySound, sprites.SplineSegments};
}

SpriteStepContext SpriteStepContext::Current() {
    return Current(SpritePassContext::Current());
}

// Meant for a sprite that is off; RunSpriteEngine calls it only then. A Delay of 0 means no start
// is pending, so the sprite stays off.
void CountDownDelay(SpriteRecord& record, float delta) {
    if (record.Delay == 0) return;
    // The result is stored whole, so no fraction carries over to the next frame: 100 less a delta
    // of 16.6 is 83.4, kept as 83.
    record.Delay = Round(static_cast<double>(record.Delay) - delta);
    if (record.Delay < 1) {
        // The waiting behaviour is held in SavedEngineType and becomes active only now.
        // RunSpriteEngine still reports Off for this frame, so the first behaviour step comes with
        // the next call.
        record.EngineType = record.SavedEngineType;
        record.Delay = 0;
        record.Enabled = 1;
    }
}

// The record is already off when the particles are drawn. The emitter gets its call here because
// RunSpriteEngine returns straight afterwards.
void TurnOffInStep(const SpritePassContext& context, SpriteRecord& record, float delta) {
    SwitchOff(record);
    if (record.ParticleStyle != 0.0F) DrawParticles(context, record, delta);
}

StepOutcome RunBehaviour(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta) {
    const std::int32_t code = record.EngineType;
    // The range test has to precede the cast below, which would turn a negative code into a huge
    // index. Codes outside the table count as no movement, not as an error.
    if (code < 1 || code > kHighestBehaviourCode) return StepOutcome::GoOn;
    const BehaviourStep step = kBehaviourSteps[static_cast<std::size_t>(code)];
    return step != nullptr ? step(steps, sprite, record, delta) : StepOutcome::GoOn;
}

// Runs behaviour, animation and value effects in that order, so the later steps see the record as
// the behaviour left it. Each stage can end the step early, and the result tells the caller
// whether the sprite is still on.
StepResult RunSpriteEngine(const SpriteStepContext& steps, std::int32_t sprite, SpriteRecord& record, float delta) {
    if (record.Enabled == 0) {
        CountDownDelay(record, delta);
        return StepResult::Off;
    }
    switch (RunBehaviour(steps, sprite, record, delta)) {
        case StepOutcome::GoOn:
            break;
        case StepOutcome::Stop:
            // Stop ends only the movement: Enabled is untouched, and animation and value effects
            // still run in this frame.
            record.EngineType = 0;
            break;
        case StepOutcome::SwitchOff:
            // Unlike Stop, this leaves before animation and value effects, so neither touches a
            // sprite that has just gone off.
            TurnOffInStep(steps.Pass, record, delta);
            return StepResult::SwitchedOff;
    }
    // A false result means the animation ended the sprite's step, and the value effects are then
    // skipped. With AnimMode 0 or below StepAnimation is not called at all.
    if (record.AnimMode > 0 && !StepAnimation(steps.Pass, record, delta)) return StepResult::SwitchedOff;
    if (!StepValueEffects(steps.Pass, record, delta)) return StepResult::SwitchedOff;
    return StepResult::Stepped;
}

}  // namespace pyl
