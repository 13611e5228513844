// The sprite store of the engine context: one SpriteRecord and one SpriteDataRecord per sprite, the draw
// order, the sprite and animation definition tables, and the routines that reset a record and find a
// definition by name.
//
// Sprites, draw-order positions, data slots and definitions are numbered from 1, as programs address them;
// element 0 of each table exists but is never handed out and stays zero. Record(), DataRecord() and
// Definition() are the checked way in: they give nullptr for a number outside the table, so a caller can
// ignore a write and read 0 for it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/value_effect.h"
#include "pylengine/types.h"
#include "pylengine/zone.h"
#include "sprites/explosion_pool.h"

namespace pyl {

inline constexpr int kDataSlots = 10;            // Data and DataString slots 1 to 10 of each sprite
inline constexpr int kParticleSlots = 100;       // particle entries 1 to 100 of each emitter
inline constexpr int kDirectionIndexes = 9;      // eight-way directions 0 to 7 and 8 for no movement
inline constexpr int kAnimationFrameSlots = 64;  // frames 1 to 64 of an animation definition

// Blend values of sprite draws: source alpha over inverse source alpha by default, source alpha plus the
// destination (additive) when Blend is on.
inline constexpr std::int32_t kBlendSourceAlpha = 5;
inline constexpr std::int32_t kBlendInverseSourceAlpha = 6;
inline constexpr std::int32_t kBlendOne = 2;

// One particle of a sprite's emitter.
struct ParticleEntry {
    float X = 0.0F;
    float Y = 0.0F;
    float XTravel = 0.0F;  // distance travelled from the emission point along a rail
    float YTravel = 0.0F;
    float XSpeed = 0.0F;
    float YSpeed = 0.0F;
    float Scale = 0.0F;
    float ScaleDir = 0.0F;
    float Rotate = 0.0F;
    float RotateDir = 0.0F;
    float Alpha = 0.0F;  // a particle whose Alpha is not above 0 is dead
    float AlphaDir = 0.0F;
    float Red = 0.0F;
    float Green = 0.0F;
    float Blue = 0.0F;

    bool operator==(const ParticleEntry&) const = default;
};

// The particle entries of one sprite's emitter, 1 to 100 (entry 0 unused), kept out of the sprite record
// and made on the first write: most sprites never emit, and a record that holds its particles in place is
// seven kilobytes, so that the per-frame pass over many sprites would touch a page for each. Reading entries
// that were never made gives the all-zero entry; copies and comparisons are of the entries, as for an array.
class ParticleEntries {
public:
    using Table = std::array<ParticleEntry, kParticleSlots + 1>;

    ParticleEntries() = default;
    ParticleEntries(const ParticleEntries& other)
        : table_(other.table_ ? std::make_unique<Table>(*other.table_) : nullptr) {}
    ParticleEntries& operator=(const ParticleEntries& other) {
        if (this != &other) table_ = other.table_ ? std::make_unique<Table>(*other.table_) : nullptr;
        return *this;
    }
    ParticleEntries(ParticleEntries&&) noexcept = default;
    ParticleEntries& operator=(ParticleEntries&&) noexcept = default;
    ~ParticleEntries() = default;

    ParticleEntry& operator[](std::size_t index) {
        if (!table_) table_ = std::make_unique<Table>();
        return (*table_)[index];
    }
    const ParticleEntry& operator[](std::size_t index) const {
        static const ParticleEntry kNone{};
        return table_ ? (*table_)[index] : kNone;
    }
    static constexpr std::size_t size() { return kParticleSlots + 1; }

    bool operator==(const ParticleEntries& other) const {
        for (std::size_t i = 0; i < size(); ++i) {
            if (!((*this)[i] == other[i])) return false;
        }
        return true;
    }

private:
    std::unique_ptr<Table> table_;
};

// One sprite. Positions in world pixels, times in ms, speeds in pixels per ms, angles in compass degrees
// (0 up, clockwise) unless a field says radians. Enabled is 1 (on) or 0; Mirror and Flip are 1 or -1.
// Every field is zero, false or empty after Sprite::Init; ResetSpriteRecord gives the activation defaults.
// The particle entries are held apart (ParticleEntries), so that the records of many sprites lie close.
//
// The fields that the per-frame pass reads for every sprite (the switches, a straight mover's state, the
// frame, scale, turn and tint of the draw, and the value effects, whose switches it tests) come first and
// together, in the first five cache lines of the record; the rest of a record is read only by the
// behaviours, effects and emitters a sprite runs.
struct SpriteRecord {
    // The per-frame switches and a straight mover's state.
    std::int32_t Enabled = 0;
    std::int32_t EngineType = 0;  // behaviour code, 0 none
    float X = 0.0F;               // top-left corner when OriginTopLeft, else the centre
    float Y = 0.0F;
    float XDir = 0.0F;
    float YDir = 0.0F;
    float XMin = 0.0F;
    float XMax = 0.0F;
    float YMin = 0.0F;
    float YMax = 0.0F;
    float Length = 0.0F;               // ms left of the behaviour; 0 or less: no limit
    std::int32_t MoveDirection = 0;    // direction index of the movement
    std::int32_t TurnOffOnExpiry = 0;  // straight movers: the end of Length switches off; billboards: phase
    std::int32_t Delay = 0;            // ms until a sprite that is off switches itself on; never below 0
    std::int32_t AnimMode = 0;
    float ParticleStyle = 0.0F;  // the emitter is on while this is not 0

    // The draw: the frame cell (XFrame, YFrame) of a grid whose cell (0, 0) lies at (SrcX, SrcY), its blend
    // values, scale, mirror, turn and tint.
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t XFrame = 0;
    std::int32_t YFrame = 0;
    std::int32_t Width = 0;  // unscaled frame size in pixels
    std::int32_t Height = 0;
    std::int32_t SourceMode = 0;  // blend values of the draw
    std::int32_t DestinationMode = 0;
    float Scaled = 0.0F;
    float XScaled = 0.0F;
    float YScaled = 0.0F;
    std::int32_t Mirror = 0;
    std::int32_t Flip = 0;
    float Rotate = 0.0F;
    float Alpha = 0.0F;
    float Red = 0.0F;
    float Green = 0.0F;
    float Blue = 0.0F;
    bool OriginTopLeft = false;
    bool ShadowOn = false;
    bool ShakeOn = false;
    bool ParticleOnTop = false;
    // The value effects of Scaled, XScaled, YScaled, Rotate and Alpha; the pass reads their switches.
    ValueEffect ScaleEffect{};
    ValueEffect XScaleEffect{};
    ValueEffect YScaleEffect{};
    ValueEffect RotateEffect{};
    ValueEffect AlphaEffect{};

    // Draw order and blend choice.
    std::int32_t Zorder = 0;  // draw value as last assigned by ResetZorder or the Zorder setter
    bool Blend = false;       // additive blending chosen through Sprite::Blend

    // Button sounds (0: none).
    std::uint8_t UpSFXChannel = 0;
    std::uint8_t OverSFXChannel = 0;
    std::uint8_t DownSFXChannel = 0;
    bool UpSoundPlayed = false;
    bool OverSoundPlayed = false;
    bool DownSoundPlayed = false;

    // Saved tints.
    float SavedRed = 0.0F;  // the tint last set by Sprite::SetRGB
    float SavedGreen = 0.0F;
    float SavedBlue = 0.0F;
    float FlashRed = 0.0F;  // the tint a running alpha flash returns to
    float FlashGreen = 0.0F;
    float FlashBlue = 0.0F;

    // Drop shadow.
    float ShadowAlpha = 0.0F;
    std::int32_t ShadowXOffset = 0;
    std::int32_t ShadowYOffset = 0;
    float ShadowRed = 0.0F;
    float ShadowGreen = 0.0F;
    float ShadowBlue = 0.0F;
    float ShadowRotation = 0.0F;
    float ShadowXScale = 0.0F;
    float ShadowYScale = 0.0F;
    float ShadowScaling = 0.0F;
    bool ShadowAutoRotate = false;
    bool ShadowAutoScale = false;

    // The value effects' own styles beyond the shared ones.
    float ScalingHold = 0.0F;
    float XScalingBaseDir = 0.0F;
    float YScalingBaseDir = 0.0F;
    std::int32_t RotateTargetSprite = 0;
    float LastRotateX = 0.0F;
    float LastRotateY = 0.0F;
    std::int32_t RotateUpdateStep = 0;

    // Behaviour.
    std::int32_t SavedEngineType = 0;  // behaviour resumed when a pending Delay runs out
    float BillboardTimer = 0.0F;
    float BehaviourParam1 = 0.0F;
    float BehaviourParam2 = 0.0F;
    float BehaviourParam3 = 0.0F;
    float BehaviourParam4 = 0.0F;
    float BehaviourParam5 = 0.0F;
    float BehaviourParam6 = 0.0F;
    float BehaviourParam7 = 0.0F;
    float BehaviourParam8 = 0.0F;
    float BehaviourParam9 = 0.0F;
    bool BehaviourFlag1 = false;
    bool TurnOffWhenOutOfBounds = false;
    bool Wrap = false;
    float TargetX = 0.0F;
    float TargetY = 0.0F;
    std::int32_t FrameMoveEdge = 0;
    std::array<std::int32_t, kDirectionIndexes> DirectionAnim{};       // by direction index 0 to 8
    std::array<std::int32_t, kDirectionIndexes> DirectionAnimSpeed{};  // by direction index 0 to 8
    std::int32_t LastMoveDirection = 0;
    float OffsetX = 0.0F;
    float OffsetY = 0.0F;
    float BaseX = 0.0F;  // anchor of orbits and waves
    float BaseY = 0.0F;
    std::int32_t LatchSprite = 0;
    float LatchXOffset = 0.0F;
    float LatchYOffset = 0.0F;

    // Animation.
    std::int32_t SavedAnimMode = 0;
    std::int32_t AnimIndex = 0;
    float AnimPosition = 0.0F;
    float AnimSpeed = 0.0F;
    std::int32_t NewAnimIndex = 0;
    float NewAnimSpeed = 0.0F;

    // Orbit and target.
    std::int32_t TargetSprite = 0;
    float OrbitAngle = 0.0F;  // radians
    float OrbitRadius = 0.0F;
    float OrbitSpeed = 0.0F;
    std::int32_t OrbitDirection = 0;
    float OrbitXOffset = 0.0F;
    float OrbitYOffset = 0.0F;
    std::int32_t OrbitStyle = 0;
    bool TurnOffWhenOrbitedIsOff = false;

    // Collision shape (unscaled frame pixels; see CollideArea) and the box the tile map tests for movement
    // (relative to X, Y).
    bool CollideEnabled = false;
    float CollideXOffset = 0.0F;
    float CollideYOffset = 0.0F;
    float CollideWidth = 0.0F;
    float CollideHeight = 0.0F;
    float CollideRadius = 0.0F;
    bool IsCircle = false;
    float OkToMoveXOffset = 0.0F;
    float OkToMoveYOffset = 0.0F;
    float OkToMoveWidth = 0.0F;
    float OkToMoveHeight = 0.0F;

    // Steering and identity.
    bool BillboardWaiting = false;
    std::int32_t KeyUp = 0;
    std::int32_t KeyDown = 0;
    std::int32_t KeyLeft = 0;
    std::int32_t KeyRight = 0;
    std::int32_t ButtonState = 0;
    bool ButtonClickedFlag = false;
    std::int32_t ID1 = 0;
    std::int32_t ID2 = 0;
    std::int32_t Hits = 0;

    // Shake.
    float ShakeVelocity = 0.0F;
    float ShakeSpeed = 0.0F;
    float ShakeTimer = 0.0F;
    float ShakeLength = 0.0F;

    // Particle emitter; its particles are the last field.
    float ParticleKind = 0.0F;
    bool ParticleRandomRotate = false;
    bool ParticleRandomPlacement = false;
    float ParticleTotal = 0.0F;
    float ParticleNext = 0.0F;
    float ParticleDelay = 0.0F;
    float ParticleTimer = 0.0F;
    float ParticleLastX = 0.0F;
    float ParticleLastY = 0.0F;
    float ParticleTexture = 0.0F;
    float ParticleSrcX = 0.0F;
    float ParticleSrcY = 0.0F;
    float ParticleWidth = 0.0F;
    float ParticleHeight = 0.0F;
    std::int32_t ParticleRed = 0;
    std::int32_t ParticleGreen = 0;
    std::int32_t ParticleBlue = 0;
    float ParticleXSpeedStart = 0.0F;
    float ParticleXSpeedThrust = 0.0F;
    float ParticleYSpeedStart = 0.0F;
    float ParticleYSpeedThrust = 0.0F;
    float ParticleScaleSize = 0.0F;
    bool ParticleAutoScale = false;
    float ParticleScaleDirection = 0.0F;
    float ParticleRotateDir = 0.0F;
    float ParticleAlphaStart = 0.0F;
    float ParticleAlphaDirection = 0.0F;
    float ParticleXOffset = 0.0F;
    float ParticleYOffset = 0.0F;
    float ParticleXScale = 0.0F;
    float ParticleYScale = 0.0F;
    float ParticleRandomPlacementScale = 0.0F;
    bool ParticleRandomRotateStartDir = false;
    bool ParticleRandomColor = false;
    bool ParticleLeaveOn = false;
    std::int32_t ParticleSourceMode = 0;
    std::int32_t ParticleDestinationMode = 0;

    // Spline state.
    float SplineStartX = 0.0F;
    float SplineStartY = 0.0F;
    float SplineBend1X = 0.0F;
    float SplineBend1Y = 0.0F;
    float SplineStopX = 0.0F;
    float SplineStopY = 0.0F;
    float SplineBend2X = 0.0F;
    float SplineBend2Y = 0.0F;
    float SplineSpeed = 0.0F;
    float SplineT = 0.0F;
    bool SplineRepeat = false;
    bool SplineLeaveOn = false;
    std::int32_t SplineFirstIndex = 0;
    std::int32_t SplineLastIndex = 0;
    std::int32_t SplineIndex = 0;
    bool SplineMirror = false;
    bool SplineFlip = false;
    bool SplineXNegate = false;

    ParticleEntries Particles{};  // entries 1 to 100; entry 0 unused

    bool operator==(const SpriteRecord&) const = default;
};

// The free data slots beside each sprite, 1 to 10 (element 0 unused).
struct SpriteDataRecord {
    std::array<float, kDataSlots + 1> Data{};
    std::array<std::string, kDataSlots + 1> DataString{};

    bool operator==(const SpriteDataRecord&) const = default;
};

// A named template for starting a sprite (SpriteDefine).
struct SpriteDefinition {
    std::string Name;  // compared without regard to letter case
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool OriginTopLeft = true;
    bool CollideAsBox = true;  // a box, else a circle
    float CollideXOffset = 0.0F;
    float CollideYOffset = 0.0F;
    std::int32_t CollideWidth = 0;
    std::int32_t CollideHeight = 0;
    std::int32_t CollideRadius = 0;
};

// One animation: a frame grid on a texture and, for frames 1 to FrameCount, the texture and grid cell of
// each frame (element 0 of the frame lists unused).
// The highest number an animation definition may have: far above what a program defines, low enough that
// the table stays a few megabytes.
inline constexpr std::int32_t kMaxAnimationNumber = 1 << 14;

struct AnimationDefinition {
    std::string Name;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t FrameWidth = 0;
    std::int32_t FrameHeight = 0;
    std::int32_t FrameCount = 0;
    std::array<std::int32_t, kAnimationFrameSlots + 1> Texture{};
    std::array<std::int32_t, kAnimationFrameSlots + 1> XFrame{};
    std::array<std::int32_t, kAnimationFrameSlots + 1> YFrame{};
};

struct SpriteStore {
    std::int32_t SpriteTotal = 0;                     // sprites 1 to SpriteTotal; set by Sprite::Init
    std::vector<SpriteRecord> SpriteRecords;          // elements 0 to SpriteTotal
    std::vector<SpriteDataRecord> SpriteDataRecords;  // elements 0 to SpriteTotal
    // Position p (1 to SpriteTotal) holds the sprite drawn p-th: position 1 first (at the back), the last
    // position on top. Every sprite stands in it exactly once.
    std::vector<std::int32_t> DrawOrderList;
    std::int32_t SortCursor = 0;           // the position the incremental sort compared last
    std::int32_t CurrentRenderSprite = 0;  // the sprite the per-frame pass is stepping
    PylXY ParticleDrift;                   // pixels per ms added to free particles and explosion pieces

    std::vector<AnimationDefinition> AnimationDefinitions;  // elements 0 to AnimationCount
    std::int32_t AnimationCount = 0;
    std::vector<SpriteDefinition> SpriteDefinitions;  // elements 0 to SpriteDefinitionCount(); survive Init

    ExplosionPool Explosions;  // the explosion layers of SpritePFX; empty until SpritePFX::Init
    // The collision zones (Zone): entries 0 to ZoneTotal, empty before the first Zone::Init.
    std::vector<PylZoneInfo> Zones;
    std::int32_t ZoneTotal = 0;

    bool IsSprite(std::int32_t sprite) const { return sprite >= 1 && sprite <= SpriteTotal; }
    SpriteRecord* Record(std::int32_t sprite) {
        return IsSprite(sprite) ? &SpriteRecords[static_cast<std::size_t>(sprite)] : nullptr;
    }
    const SpriteRecord* Record(std::int32_t sprite) const {
        return IsSprite(sprite) ? &SpriteRecords[static_cast<std::size_t>(sprite)] : nullptr;
    }
    SpriteDataRecord* DataRecord(std::int32_t sprite) {
        return IsSprite(sprite) ? &SpriteDataRecords[static_cast<std::size_t>(sprite)] : nullptr;
    }
    const SpriteDataRecord* DataRecord(std::int32_t sprite) const {
        return IsSprite(sprite) ? &SpriteDataRecords[static_cast<std::size_t>(sprite)] : nullptr;
    }

    std::int32_t SpriteDefinitionCount() const {
        return SpriteDefinitions.empty() ? 0 : static_cast<std::int32_t>(SpriteDefinitions.size() - 1);
    }
    const SpriteDefinition* Definition(std::int32_t index) const {
        return index >= 1 && index <= SpriteDefinitionCount() ? &SpriteDefinitions[static_cast<std::size_t>(index)]
                                                              : nullptr;
    }
};

// Gives a record its activation defaults and clears its data slots (tint, alpha, scales, rotation, blend,
// shadow, effect switches, behaviour, animation, collision shape and movement box, button state,
// identifiers, hit count, shake, emitter switch). The collision and movement boxes are derived from Width
// and Height as they stand, so callers store the new frame size first. Position, Enabled, frame, Zorder
// and all behaviour, effect and emitter parameters keep their values. A sprite outside the store is
// ignored.
void ResetSpriteRecord(SpriteStore& store, std::int32_t sprite);

// The first definition whose name equals `name` without regard to letter case; 0 when there is none.
std::int32_t FindSpriteDefinition(const SpriteStore& store, std::string_view name);

// The sprite store part of the engine context.
struct SpriteContext {
    // The calling thread's part.
    static SpriteContext& Current();

    SpriteStore Sprites;
    // Plays a sound slot once from its start (a button's sounds); filled in by the layer that owns the
    // sounds, null while there is none.
    void (*PlaySound)(std::int32_t slot) = nullptr;

    // One cubic curve of the spline table: start point, the control point near it, end point, the control
    // point near the end; whole numbers kept as floats.
    struct SplineSegment {
        float StartX = 0.0F;
        float StartY = 0.0F;
        float Bend1X = 0.0F;
        float Bend1Y = 0.0F;
        float StopX = 0.0F;
        float StopY = 0.0F;
        float Bend2X = 0.0F;
        float Bend2Y = 0.0F;

        bool operator==(const SplineSegment&) const = default;
    };
    // Segments 0 to SplineCount (empty until sized; segment 0 is never filled from a file). Sprite::Init
    // leaves it alone.
    std::vector<SplineSegment> SplineSegments;
    std::int32_t SplineCount() const {
        return SplineSegments.empty() ? 0 : static_cast<std::int32_t>(SplineSegments.size() - 1);
    }
};

}  // namespace pyl
