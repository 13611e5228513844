// SpriteAnimate: see pylengine/sprite_animate.h; and the animation step of the sprite pass.
#include "pylengine/sprite_animate.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylplatform/system/files.h"
#include "sprites/sprite_animation.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_pass.h"
#include "sprites/sprite_routines.h"

namespace pyl {

using sprite_fields::Read;
using sprite_fields::Store;
using sprite_fields::Write;

namespace {

enum AnimModeValue : std::int32_t {
    kAnimOff = 0,
    kAnimRepeat = 1,
    kAnimCollide = 2,
    kAnimHit = 3,
    kAnimOnce = 4,
    kAnimDirection = 5,
    kAnimOnceThenTurnOff = 6,
    kAnimHitAndDirection = 7,
    kAnimRepeatRoboMove = 8,
};

constexpr std::int32_t kDirectionParameterCount = 2 * kDirectionIndexes;
// An animation file larger than this is not read.
constexpr std::int64_t kMaxAnimationFileBytes = std::int64_t{16} << 20;

// A position that sends mode 5 past the end in its next advance, so it restarts at exactly frame 1.
constexpr float kRestartPosition = 1000.0F;

// Takes the frame grid of a definition that a running animation switches to.
void TakeGrid(SpriteRecord& r, const AnimationDefinition& definition) {
    r.SrcX = definition.SrcX;
    r.SrcY = definition.SrcY;
    r.Width = definition.FrameWidth;
    r.Height = definition.FrameHeight;
}

// Switches a running animation to definition `index` at `speed` with its grid (a missing definition keeps
// the grid).
void SwitchAnimation(const SpriteStore& store, SpriteRecord& r, std::int32_t index, float speed) {
    r.AnimIndex = index;
    r.AnimSpeed = speed;
    const AnimationDefinition* definition = FindAnimation(store, index);
    if (definition != nullptr) TakeGrid(r, *definition);
}

// The frame shown for the current position, copied into the sprite; a position outside the definition's
// frames (or a definition that does not exist) leaves the frame as it is.
void CopyFrame(const SpriteStore& store, SpriteRecord& r) {
    const AnimationDefinition* definition = FindAnimation(store, r.AnimIndex);
    if (definition == nullptr) return;
    const std::int32_t i = Int(r.AnimPosition);
    if (i < 1 || i > definition->FrameCount || i > kAnimationFrameSlots) return;
    const auto f = static_cast<std::size_t>(i);
    r.XFrame = definition->XFrame[f];
    r.YFrame = definition->YFrame[f];
    r.Texture = definition->Texture[f];
}

// Adds the speed for the frame; true when the position has run past the last frame. A definition that does
// not exist has no end.
bool Advance(const SpriteStore& store, SpriteRecord& r, float delta) {
    r.AnimPosition += r.AnimSpeed * delta;
    const AnimationDefinition* definition = FindAnimation(store, r.AnimIndex);
    return definition != nullptr && Int(r.AnimPosition) > definition->FrameCount;
}

std::int32_t FrameCountOf(const SpriteStore& store, std::int32_t index) {
    const AnimationDefinition* definition = FindAnimation(store, index);
    return definition != nullptr ? definition->FrameCount : 0;
}

// Mode 5: a new direction of movement with an animation of its own switches to it from frame 1.
void FollowDirection(const SpriteStore& store, SpriteRecord& r) {
    if (r.MoveDirection == r.LastMoveDirection) return;
    r.LastMoveDirection = r.MoveDirection;
    if (r.MoveDirection < 0 || r.MoveDirection >= kDirectionIndexes) return;
    const auto d = static_cast<std::size_t>(r.MoveDirection);
    if (r.DirectionAnim[d] <= 0) return;
    SwitchAnimation(store, r, r.DirectionAnim[d], static_cast<float>(r.DirectionAnimSpeed[d]));
    r.AnimPosition = kRestartPosition;
}

// Mode 8's robot step; false when a step leaves the box and switches the sprite off.
bool StepRobot(const SpritePassContext& pass, SpriteRecord& r, float delta) {
    r.BehaviourParam7 -= delta;
    if (r.BehaviourParam7 < 0.0F) {
        r.BehaviourParam7 = r.BehaviourParam8;
        r.X += r.XDir;
        r.Y += r.YDir;
        if (r.X < r.XMin || r.X > r.XMax || r.Y < r.YMin || r.Y > r.YMax) {
            r.AnimMode = kAnimOff;
            TurnOffInStep(pass, r, delta);
            return false;
        }
        r.AnimPosition += 1.0F;
        if (Int(r.AnimPosition) > FrameCountOf(pass.Sprites, r.AnimIndex)) r.AnimPosition = 1.0F;
    }
    if (r.Length > 0.0F) {
        r.Length -= delta;
        if (r.Length < 1.0F) r.AnimMode = kAnimOff;
    }
    return true;
}

// Writes an animation through `start` when the sprite is in the store, handing it the store too. The
// SpriteAnimate members call it on entry: it looks the store up in the calling thread's context.
template <class Start>
void Starting(std::int32_t sprite, Start start) {
    SpriteStore& store = Store();
    SpriteRecord* record = store.Record(sprite);
    if (record != nullptr) start(store, *record);
}

}  // namespace

bool StepAnimation(const SpritePassContext& pass, SpriteRecord& r, float delta) {
    const SpriteStore& store = pass.Sprites;
    switch (r.AnimMode) {
        case kAnimRepeat:
            if (Advance(store, r, delta)) r.AnimPosition = 1.0F;
            break;
        case kAnimCollide:
        case kAnimOnceThenTurnOff:
            if (Advance(store, r, delta)) {
                r.AnimPosition = 1.0F;
                TurnOffInStep(pass, r, delta);
                return false;
            }
            break;
        case kAnimHit:
            if (Advance(store, r, delta)) {
                r.AnimPosition = 1.0F;
                SwitchAnimation(store, r, r.NewAnimIndex, r.NewAnimSpeed);
                r.AnimMode = kAnimRepeat;
            }
            break;
        case kAnimOnce:
            if (Advance(store, r, delta)) {
                r.AnimPosition = static_cast<float>(FrameCountOf(store, r.AnimIndex));
                r.AnimMode = kAnimOff;
            }
            break;
        case kAnimDirection:
            FollowDirection(store, r);
            if (Advance(store, r, delta)) r.AnimPosition = 1.0F;
            break;
        case kAnimHitAndDirection:
            if (Advance(store, r, delta)) {
                // The image keeps its frame for this one frame; mode 5 picks the direction's animation next.
                r.AnimPosition = 1.0F;
                r.AnimMode = kAnimDirection;
                r.LastMoveDirection = -1;
                return true;
            }
            break;
        case kAnimRepeatRoboMove:
            if (!StepRobot(pass, r, delta)) return false;
            break;
        default:
            // Any other mode above 0 shows the frame of its position and does not move on.
            if (r.AnimMode <= kAnimOff) return true;
            break;
    }
    CopyFrame(store, r);
    return true;
}

void SpriteAnimate::Collide(std::int32_t sprite, std::int32_t animIndex, float animSpeed) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        StartAnimation(store, r, animIndex, animSpeed, kAnimCollide);
        r.CollideEnabled = false;
    });
}

bool SpriteAnimate::Direction(std::int32_t sprite, float startDir, const std::string& animParameters) {
    const std::vector<std::string_view> elements = SplitAtCommas(animParameters);
    if (elements.size() != kDirectionParameterCount) return false;
    SpriteStore& store = Store();
    SpriteRecord* record = store.Record(sprite);
    if (record == nullptr) return false;
    SpriteRecord& r = *record;
    for (std::size_t i = 0; i < kDirectionIndexes; ++i) {
        r.DirectionAnim[i] = LeadingWholeNumber(elements[2 * i]);
        r.DirectionAnimSpeed[i] = LeadingWholeNumber(elements[2 * i + 1]);
    }
    const std::int32_t direction = Round(startDir);
    r.MoveDirection = direction;
    r.LastMoveDirection = direction;
    if (direction >= 0 && direction < kDirectionIndexes) {
        const auto d = static_cast<std::size_t>(direction);
        StartAnimation(store, r, r.DirectionAnim[d], static_cast<float>(r.DirectionAnimSpeed[d]), kAnimDirection);
    }
    r.AnimMode = kAnimDirection;
    return true;
}

void SpriteAnimate::Hit(std::int32_t sprite, std::int32_t animIndex, float animSpeed, std::int32_t newAnimIndex,
                        float newAnimSpeed) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        StartAnimation(store, r, animIndex, animSpeed, kAnimHit);
        r.NewAnimIndex = newAnimIndex;
        r.NewAnimSpeed = newAnimSpeed;
    });
}

void SpriteAnimate::HitAndDirection(std::int32_t sprite, std::int32_t animIndex, float animSpeed) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        StartAnimation(store, r, animIndex, animSpeed, kAnimHitAndDirection);
    });
}

void SpriteAnimate::Once(std::int32_t sprite, std::int32_t animIndex, float animSpeed) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        StartAnimation(store, r, animIndex, animSpeed, kAnimOnce);
    });
}

float SpriteAnimate::Position(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::AnimPosition);
}

void SpriteAnimate::Position(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::AnimPosition, value);
}

void SpriteAnimate::Repeat(std::int32_t sprite, std::int32_t animIndex, float animSpeed, bool justUpdateAnimIndex) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        if (!justUpdateAnimIndex) {
            StartAnimation(store, r, animIndex, animSpeed, kAnimRepeat);
            return;
        }
        r.AnimMode = kAnimRepeat;
        r.AnimIndex = animIndex;
        const AnimationDefinition* definition = FindAnimation(store, animIndex);
        if (definition != nullptr) TakeGrid(r, *definition);
    });
}

void SpriteAnimate::Speed(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::AnimSpeed, value);
}

float SpriteAnimate::Speed(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::AnimSpeed);
}

bool SpriteAnimate::FileInit(const std::string& fileNameOnly, float textureIndexOffset) {
    try {
        const std::string path = CoreContext::Current().Settings.Path + fileNameOnly;
        std::string text;
        if (!ReadWholeFile(path, kMaxAnimationFileBytes, text)) return false;
        SpriteStore& store = Store();
        const AnimationFileResult result = ReadAnimationFile(text, textureIndexOffset, store.AnimationDefinitions);
        // A refused file is reported by the result alone; the table is left as it was.
        if (result != AnimationFileResult::Loaded) return false;
        store.AnimationCount = static_cast<std::int32_t>(store.AnimationDefinitions.size() - 1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::int32_t SpriteAnimate::GetAnim(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::AnimIndex);
}

bool SpriteAnimate::IsAnimating(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Enabled) >= 1 && Read(sprite, &SpriteRecord::AnimMode) != kAnimOff;
}

std::int32_t SpriteAnimate::GetFrameHeight(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Height);
}

PylXY SpriteAnimate::GetFrameIndex(std::int32_t sprite) const {
    return {static_cast<float>(Read(sprite, &SpriteRecord::XFrame)),
            static_cast<float>(Read(sprite, &SpriteRecord::YFrame))};
}

std::int32_t SpriteAnimate::GetFrameWidth(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Width);
}

bool SpriteAnimate::Add(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t frameWidth,
                        std::int32_t frameHeight, std::int32_t animLength, const std::string& frameParameters,
                        const std::string& textureParameters, bool reverse) {
    const char* fault = FrameTextFault(animLength, frameParameters, textureParameters);
    if (fault != nullptr) {
        const SessionLog log(CoreContext::Current());
        log.Write(kLogSeparator);
        log.Write("Error. (Animate.Add)");
        log.Write(fault);
        return false;
    }
    // Entry 0 is never handed out, and a number past any real table is refused before anything grows.
    if (index < 1 || index > kMaxAnimationNumber) return false;
    SpriteStore& store = Store();
    store.AnimationDefinitions.resize(static_cast<std::size_t>(std::max(store.AnimationCount, index)) + 1);
    store.AnimationCount = std::max(store.AnimationCount, index);
    AnimationDefinition& definition = store.AnimationDefinitions[static_cast<std::size_t>(index)];
    definition = AnimationDefinition{};
    FillAnimation(definition, srcX, srcY, frameWidth, frameHeight, animLength, frameParameters, textureParameters,
                  reverse);
    return true;
}

void SpriteAnimate::Off(std::int32_t sprite) {
    Write(sprite, &SpriteRecord::AnimMode, static_cast<std::int32_t>(kAnimOff));
}

void SpriteAnimate::Pause(std::int32_t sprite) {
    Starting(sprite, [](const SpriteStore& /*store*/, SpriteRecord& r) {
        r.SavedAnimMode = r.AnimMode;
        r.AnimMode = kAnimOff;
    });
}

void SpriteAnimate::Continue(std::int32_t sprite) {
    Starting(sprite, [](const SpriteStore& /*store*/, SpriteRecord& r) { r.AnimMode = r.SavedAnimMode; });
}

void SpriteAnimate::SetFrameIndex(std::int32_t sprite, std::int32_t xFrame, std::int32_t yFrame) {
    Starting(sprite, [&](const SpriteStore& /*store*/, SpriteRecord& r) {
        r.XFrame = xFrame;
        r.YFrame = yFrame;
    });
}

void SpriteAnimate::OnceThenTurnOff(std::int32_t sprite, std::int32_t animIndex, float animSpeed) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        StartAnimation(store, r, animIndex, animSpeed, kAnimOnceThenTurnOff);
    });
}

void SpriteAnimate::RepeatRoboMove(std::int32_t sprite, std::int32_t animIndex, float roboSpeed, float xDir, float yDir,
                                   float xMin, float yMin, float xMax, float yMax, bool justUpdateMoveDir,
                                   bool justUpdateRoboSpeed, float length) {
    Starting(sprite, [&](const SpriteStore& store, SpriteRecord& r) {
        if (justUpdateRoboSpeed) {
            r.BehaviourParam8 = roboSpeed;
            return;
        }
        r.EngineType = 0;
        r.XDir = xDir;
        r.YDir = yDir;
        if (justUpdateMoveDir) return;
        r.BehaviourParam7 = roboSpeed;
        r.BehaviourParam8 = roboSpeed;
        r.XMin = xMin;
        r.YMin = yMin;
        r.XMax = xMax;
        r.YMax = yMax;
        r.Length = length;
        r.MoveDirection = GetMoveDirectionIndex(r);
        // The speed plays no part: the frames move on with the steps.
        StartAnimation(store, r, animIndex, 0.0F, kAnimRepeatRoboMove);
    });
}

void SpriteAnimate::SetFrame(std::int32_t sprite, std::int32_t texture, std::int32_t srcX, std::int32_t srcY,
                             std::int32_t width, std::int32_t height, std::int32_t xFrame, std::int32_t yFrame) {
    Starting(sprite, [&](const SpriteStore& /*store*/, SpriteRecord& r) {
        r.Texture = texture;
        r.SrcX = srcX;
        r.SrcY = srcY;
        r.Width = width;
        r.Height = height;
        r.XFrame = xFrame;
        r.YFrame = yFrame;
    });
}

}  // namespace pyl
