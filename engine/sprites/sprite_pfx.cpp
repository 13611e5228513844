// SpritePFX: see pylengine/sprite_pfx.h. The emitter starters, properties and switch-off, and the explosion
// members that size the pool, name the effects texture and hand over to the builders of explosions.cpp and
// explosion_presets.cpp.
#include "pylengine/sprite_pfx.h"

#include <algorithm>
#include <cstdint>

#include "core/core_context.h"
#include "pylengine/numeric.h"
#include "sprites/explosion_pool.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Read;
using sprite_fields::Store;
using sprite_fields::Write;

namespace {

// Values for ParticleKind, continuing the 0 to 3 that FindEmitterPreset names locally. Style 46
// leads ParticleOn to 4, and the two turning starters store 5 and 6. ParticleOnCustom stores the
// number of its PylCustomParticleDef argument in the same field, so both numberings have to stay
// in step.
constexpr float kRotatedRailsKind = 4.0F;
constexpr float kRotateWithRailsKind = 5.0F;
constexpr float kRotateWithTrailsKind = 6.0F;

std::int32_t RingSize(float total) {
    // The result is never below 1, so a ring always has an entry, and never above kParticleSlots,
    // so a loop from 1 to it stays inside Particles. A total of 0 or -5 gives 1.
    return std::clamp(Round(total), 1, kParticleSlots);
}

// What every starter does: the ring restarted with every particle dead and tinted, the timer loaded, and
// the placement, order and start scale of the emitter.
void CommonSetUp(SpriteRecord& r, float xOffset, float yOffset, bool onTop, float scaleSize, float total, float delay,
                 float red, float green, float blue) {
    // Stored already rounded and clamped, so calling RingSize on the field later gives the same
    // number back.
    r.ParticleTotal = static_cast<float>(RingSize(total));
    // The rounded tint goes both here and into the particle entries below, so emitter and
    // particles start with equal values.
    r.ParticleRed = Round(red);
    r.ParticleGreen = Round(green);
    r.ParticleBlue = Round(blue);
    // Every entry, not only those of the ring, so that a later larger ParticleTotal finds no stale particle.
    for (std::size_t i = 1; i <= kParticleSlots; ++i) {
        ParticleEntry& p = r.Particles[i];
        p.Alpha = 0.0F;
        p.Red = static_cast<float>(r.ParticleRed);
        p.Green = static_cast<float>(r.ParticleGreen);
        p.Blue = static_cast<float>(r.ParticleBlue);
    }
    // Delay and timer get the same value, so a restarted emitter begins with a full delay whatever
    // an earlier one had left over. ParticleNext goes back to 0, which lies before the first entry
    // in use, number 1.
    r.ParticleDelay = delay;
    r.ParticleTimer = delay;
    r.ParticleNext = 0.0F;
    // The whole-pixel position, as the moved-test of TrailsIfMoved compares it.
    r.ParticleLastX = static_cast<float>(Int(r.X));
    r.ParticleLastY = static_cast<float>(Int(r.Y));
    r.ParticleXOffset = xOffset;
    r.ParticleYOffset = yOffset;
    r.ParticleOnTop = onTop;
    r.ParticleScaleSize = scaleSize;
    // Each starter passes through here and clears the switch, so a caller who wants auto scaling
    // must set it after starting the emitter, not before.
    r.ParticleAutoScale = false;
}

void SetImage(SpriteRecord& r, float x, float y, float width, float height) {
    r.ParticleSrcX = x;
    r.ParticleSrcY = y;
    r.ParticleWidth = width;
    r.ParticleHeight = height;
}

// One row of the emitter presets: the image, fade, shrink, motion kind and random rotation.
struct EmitterPreset {
    float x, y, width, height;
    // alphaStart is copied as it is, while alphaDir and scaleDir are base rates that ParticleOn
    // multiplies by the caller's factors. Negative rates fade and shrink.
    float alphaStart, alphaDir, scaleDir;
    float kind;
    bool randomRotate;
};

// The preset of `style`; false for a style without one.
bool FindEmitterPreset(std::int32_t style, EmitterPreset& preset, bool& spins, bool& randomColor) {
    // Cleared before the lookup because only styles 13 to 44 set them; every other way out leaves
    // both false.
    spins = false;
    randomColor = false;
    // These names cover the preset kinds 0 to 3. Being floats, they go straight into the preset's
    // kind, which ParticleOn copies to ParticleKind.
    constexpr float kTrails = 0.0F;
    constexpr float kVrails = 1.0F;
    constexpr float kHrails = 2.0F;
    constexpr float kTrailsIfMoved = 3.0F;
    switch (style) {
        case 1:
        case 2:
        case 5:
        case 6:
            // Styles 1 and 2 share one image, 5 and 6 the other. The remainder picks the motion: 1
            // and 5 leave 1 and get kTrails, 2 and 6 leave 2 and get kTrailsIfMoved.
            preset = {style <= 2 ? 67.0F : 155.0F,
                      style <= 2 ? 47.0F : 70.0F,
                      20,
                      20,
                      100,
                      -0.1F,
                      -0.002F,
                      style % 4 == 1 ? kTrails : kTrailsIfMoved,
                      true};
            return true;
        case 3:
        case 7:
        case 4:
        case 8:
            // The same two images as the group above, but shrinking at a quarter of its rate.
            // Styles 3 and 7 leave remainder 3 and get kVrails; 4 and 8 leave 0 and get kHrails.
            preset = {style <= 4 ? 67.0F : 155.0F,
                      style <= 4 ? 47.0F : 70.0F,
                      20,
                      20,
                      100,
                      -0.1F,
                      -0.0005F,
                      style % 4 == 3 ? kVrails : kHrails,
                      true};
            return true;
        case 9:
            // Styles 9 to 12 take no random rotation. The two images 18 wide and 27 high go with
            // kHrails, the two 27 wide and 18 high with kVrails, so image shape and kind have to
            // be changed together.
            preset = {68, 70, 18, 27, 130, -0.1F, -0.0005F, kHrails, false};
            return true;
        case 10:
            preset = {68, 98, 18, 27, 130, -0.1F, -0.0005F, kHrails, false};
            return true;
        case 11:
            preset = {36, 95, 27, 18, 130, -0.1F, -0.0005F, kVrails, false};
            return true;
        case 12:
            preset = {36, 113, 27, 18, 130, -0.1F, -0.0005F, kVrails, false};
            return true;
        case 45:
            // The 20 x 20 trail image next to presets 5 to 8, fading and shrinking as they do.
            preset = {155, 92, 20, 20, 100, -0.1F, -0.002F, kTrails, false};
            return true;
        case 46:
            // Image, alpha and rates equal those of style 9. Only the kind differs, and that kind
            // also makes ParticleOn mirror the x offset.
            preset = {68, 70, 18, 27, 130, -0.1F, -0.0005F, kRotatedRailsKind, false};
            return true;
        default:
            break;
    }
    // Two halves of sixteen styles: 13 to 28 use the large image, 29 to 44 the small one, and the
    // kind repeats every four. Style 42, for example, is small; 42 - 13 = 29, 29 % 4 = 1 gives
    // kTrailsIfMoved, 29 % 8 = 5 makes it spin, and it lies in 37 to 44, so its colour is random.
    if (style >= 13 && style <= 44) {
        constexpr float kKinds[4] = {kTrails, kTrailsIfMoved, kVrails, kHrails};
        const bool large = style <= 28;
        preset = {large ? 180.0F : 155.0F,
                  large ? 50.0F : 48.0F,
                  large ? 40.0F : 18.0F,
                  large ? 41.0F : 18.0F,
                  255,
                  -0.1F,
                  -0.0015F,
                  kKinds[(style - 13) % 4],
                  true};
        // Within each half, the second four of every eight spin either way.
        spins = ((style - 13) % 8) >= 4;
        // The last eight styles of each half. Together with the spin rule, each run of sixteen
        // holds all four pairings of spin and random colour, four kinds each.
        randomColor = (style >= 21 && style <= 28) || (style >= 37 && style <= 44);
        return true;
    }
    // Reached by 0, negative styles and those above 46. The caller's preset has not been written
    // to.
    return false;
}

// ParticleOnCustom and the two turning variants without their blend values.
SpriteRecord* StartCustom(SpriteStore& store, std::int32_t sprite, float kind, float xOffset, float yOffset, bool onTop,
                          float scaleSize, float total, float delay, std::int32_t textureIndex, std::int32_t srcX,
                          std::int32_t srcY, std::int32_t width, std::int32_t height, float alphaStart,
                          float alphaFadingDir, float scalingDir, bool randomColor, bool randomRotate, float rotateDir,
                          bool randomRotateStartDir, bool leaveOn, float red, float green, float blue) {
    // An unknown sprite returns null before anything is changed, and the callers then stop too. On
    // success the speeds, x and y scales, random placement and blend modes are still those of an
    // earlier emitter, so each caller must write them itself.
    SpriteRecord* record = store.Record(sprite);
    if (record == nullptr) return nullptr;
    SpriteRecord& r = *record;
    CommonSetUp(r, xOffset, yOffset, onTop, scaleSize, total, delay, red, green, blue);
    // The caller's own texture, where ParticleOn uses the effects texture of the explosion pool.
    r.ParticleTexture = static_cast<float>(textureIndex);
    // A fixed non-zero style, since ParticleOff marks an emitter as off with 0. Preset 1 plays no
    // part, because the custom starters never call FindEmitterPreset.
    r.ParticleStyle = 1.0F;
    r.ParticleKind = kind;
    SetImage(r, static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(width),
             static_cast<float>(height));
    // Start alpha and rates are taken as final values. A fading direction of -0.1 is stored as
    // -0.1, whereas ParticleOn treats its argument as a factor on the preset's rate.
    r.ParticleAlphaStart = alphaStart;
    r.ParticleAlphaDirection = alphaFadingDir;
    r.ParticleScaleDirection = scalingDir;
    r.ParticleRotateDir = rotateDir;
    r.ParticleRandomRotate = randomRotate;
    r.ParticleRandomRotateStartDir = randomRotateStartDir;
    r.ParticleRandomColor = randomColor;
    r.ParticleLeaveOn = leaveOn;
    return &r;
}

// The heading-turning emitters: the offset mirrored so that a positive one lies right of the heading, and
// unscaled, unjittered particles.
void TurnWithHeading(SpriteRecord& r, float xOffset) {
    // Must run after StartCustom, whose CommonSetUp stores the offset unmirrored and would undo
    // this. An offset of 12 is kept as -12; the y offset stays as given.
    r.ParticleXOffset = -xOffset;
    // With both y speeds at 0, the caller's movementSpeed in one of the x fields is the only speed
    // these emitters carry.
    r.ParticleYSpeedStart = 0.0F;
    r.ParticleYSpeedThrust = 0.0F;
    r.ParticleXScale = 1.0F;
    r.ParticleYScale = 1.0F;
    r.ParticleRandomPlacement = false;
}

}  // namespace

void SpritePFX::ParticleOn(std::int32_t sprite, float style, float xOffset, float yOffset, bool onTop, float scaleSize,
                           float total, float delay, float alphaFadingScale, float shrinkingScale, float xScale,
                           float yScale, bool randomPlacement, float randomPlacementScale, float xSpeedStart,
                           float xSpeedThrust, float ySpeedStart, float ySpeedThrust, bool leaveOn, float red,
                           float green, float blue, std::int32_t sourceMode, std::int32_t destinationMode) {
    SpriteStore& store = Store();
    SpriteRecord* record = store.Record(sprite);
    if (record == nullptr) return;
    SpriteRecord& r = *record;
    CommonSetUp(r, xOffset, yOffset, onTop, scaleSize, total, delay, red, green, blue);
    // The number is copied when the emitter starts, so a later Init or Texture call does not alter
    // this field for emitters already started.
    r.ParticleTexture = static_cast<float>(store.Explosions.EffectsTexture);
    r.ParticleStyle = style;
    r.ParticleXSpeedStart = xSpeedStart;
    r.ParticleXSpeedThrust = xSpeedThrust;
    r.ParticleYSpeedStart = ySpeedStart;
    r.ParticleYSpeedThrust = ySpeedThrust;
    r.ParticleXScale = xScale;
    r.ParticleYScale = yScale;
    r.ParticleRandomPlacement = randomPlacement;
    r.ParticleRandomPlacementScale = randomPlacementScale;
    r.ParticleLeaveOn = leaveOn;
    r.ParticleSourceMode = sourceMode;
    r.ParticleDestinationMode = destinationMode;
    // The record may still hold the rotation, kind and colour settings of an earlier custom
    // emitter. They are cleared here because the spin settings below are written only for presets
    // that spin.
    r.ParticleRotateDir = 0.0F;
    r.ParticleKind = 0.0F;
    r.ParticleRandomRotate = false;
    r.ParticleRandomRotateStartDir = false;
    r.ParticleRandomColor = false;

    EmitterPreset preset{};
    bool spins = false;
    bool randomColor = false;
    // The style is rounded for the lookup only; ParticleStyle keeps the value passed in. Without a
    // matching preset the method ends here, and image, start alpha and both rates stay as the
    // record had them.
    if (!FindEmitterPreset(Round(style), preset, spins, randomColor)) return;
    SetImage(r, preset.x, preset.y, preset.width, preset.height);
    r.ParticleAlphaStart = preset.alphaStart;
    // With a base rate of -0.1, a factor of 2 stores -0.2, and a factor of 0 gives a rate of zero.
    // The shrink factor works the same way.
    r.ParticleAlphaDirection = preset.alphaDir * alphaFadingScale;
    r.ParticleScaleDirection = preset.scaleDir * shrinkingScale;
    r.ParticleKind = preset.kind;
    r.ParticleRandomRotate = preset.randomRotate;
    if (spins) {
        r.ParticleRotateDir = 0.5F;
        r.ParticleRandomRotateStartDir = true;
    }
    r.ParticleRandomColor = randomColor;
    // Only style 46 has this kind. It replaces the offset CommonSetUp stored, with the same
    // mirroring that TurnWithHeading applies to the custom emitters.
    if (preset.kind == kRotatedRailsKind) r.ParticleXOffset = -xOffset;
}

void SpritePFX::ParticleOnCustom(std::int32_t sprite, PylCustomParticleDef style, float xOffset, float yOffset,
                                 bool onTop, float scaleSize, float total, float delay, std::int32_t textureIndex,
                                 std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                                 float alphaStart, float alphaFadingDir, float scalingDir, float xScale, float yScale,
                                 bool randomPlacement, float randomPlacementScale, float xSpeedStart,
                                 float xSpeedThrust, float ySpeedStart, float ySpeedThrust, bool randomColor,
                                 bool randomRotate, float rotateDir, bool randomRotateStartDir, bool leaveOn, float red,
                                 float green, float blue, std::int32_t sourceMode, std::int32_t destinationMode) {
    SpriteRecord* r =
        StartCustom(Store(), sprite, static_cast<float>(static_cast<std::int32_t>(style)), xOffset, yOffset, onTop,
                    scaleSize, total, delay, textureIndex, srcX, srcY, width, height, alphaStart, alphaFadingDir,
                    scalingDir, randomColor, randomRotate, rotateDir, randomRotateStartDir, leaveOn, red, green, blue);
    if (r == nullptr) return;
    // From here on come the fields StartCustom does not write. Leaving one out would let a
    // restarted emitter inherit the value of the previous one.
    r->ParticleXSpeedStart = xSpeedStart;
    r->ParticleXSpeedThrust = xSpeedThrust;
    r->ParticleYSpeedStart = ySpeedStart;
    r->ParticleYSpeedThrust = ySpeedThrust;
    r->ParticleXScale = xScale;
    r->ParticleYScale = yScale;
    r->ParticleRandomPlacement = randomPlacement;
    r->ParticleRandomPlacementScale = randomPlacementScale;
    r->ParticleSourceMode = sourceMode;
    r->ParticleDestinationMode = destinationMode;
}

void SpritePFX::ParticleOnCustomRotateWithRails(std::int32_t sprite, float xOffset, float yOffset, bool onTop,
                                                float scaleSize, float total, float delay, std::int32_t textureIndex,
                                                std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                                                std::int32_t height, float alphaStart, float alphaFadingDir,
                                                float scalingDir, float movementSpeed, bool randomColor,
                                                bool randomRotate, float rotateDir, bool randomRotateStartDir,
                                                bool leaveOn, float red, float green, float blue,
                                                std::int32_t sourceMode, std::int32_t destinationMode) {
    SpriteRecord* r =
        StartCustom(Store(), sprite, kRotateWithRailsKind, xOffset, yOffset, onTop, scaleSize, total, delay,
                    textureIndex, srcX, srcY, width, height, alphaStart, alphaFadingDir, scalingDir, randomColor,
                    randomRotate, rotateDir, randomRotateStartDir, leaveOn, red, green, blue);
    if (r == nullptr) return;
    TurnWithHeading(*r, xOffset);
    // The rails variant puts movementSpeed into the thrust and starts from 0; the trails variant
    // below does the reverse. The placement scale differs as well, 0 here and 1 there.
    r->ParticleXSpeedStart = 0.0F;
    r->ParticleXSpeedThrust = movementSpeed;
    r->ParticleRandomPlacementScale = 0.0F;
    r->ParticleSourceMode = sourceMode;
    r->ParticleDestinationMode = destinationMode;
}

void SpritePFX::ParticleOnCustomRotateWithTrails(std::int32_t sprite, float xOffset, float yOffset, bool onTop,
                                                 float scaleSize, float total, float delay, std::int32_t textureIndex,
                                                 std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                                                 std::int32_t height, float alphaStart, float alphaFadingDir,
                                                 float scalingDir, float movementSpeed, bool randomColor,
                                                 bool randomRotate, float rotateDir, bool randomRotateStartDir,
                                                 bool leaveOn, float red, float green, float blue,
                                                 std::int32_t /*sourceMode*/, std::int32_t /*destinationMode*/) {
    SpriteRecord* r =
        StartCustom(Store(), sprite, kRotateWithTrailsKind, xOffset, yOffset, onTop, scaleSize, total, delay,
                    textureIndex, srcX, srcY, width, height, alphaStart, alphaFadingDir, scalingDir, randomColor,
                    randomRotate, rotateDir, randomRotateStartDir, leaveOn, red, green, blue);
    if (r == nullptr) return;
    TurnWithHeading(*r, xOffset);
    r->ParticleXSpeedStart = movementSpeed;
    r->ParticleXSpeedThrust = 0.0F;
    r->ParticleRandomPlacementScale = 1.0F;
    // The two mode arguments are ignored. The destination follows the sprite's Blend flag as it is
    // at this call: additive when set, ordinary alpha blending otherwise. Changing Blend
    // afterwards does not update the stored mode.
    r->ParticleSourceMode = kBlendSourceAlpha;
    r->ParticleDestinationMode = r->Blend ? kBlendOne : kBlendInverseSourceAlpha;
}

void SpritePFX::ParticleSetRGB(std::int32_t sprite, float red, float green, float blue) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    SpriteRecord& r = *record;
    r.ParticleRed = Round(red);
    r.ParticleGreen = Round(green);
    r.ParticleBlue = Round(blue);
    // RingSize clamps again, so the loop stays within the array whatever the field holds. Writing
    // the entries as well as the emitter's tint recolours particles that are already live.
    const std::int32_t total = RingSize(r.ParticleTotal);
    for (std::int32_t i = 1; i <= total; ++i) {
        ParticleEntry& p = r.Particles[static_cast<std::size_t>(i)];
        // The entries take the arguments unrounded, while the emitter's copies above are rounded:
        // 127.6 stays 127.6 here and becomes 128 there.
        p.Red = red;
        p.Green = green;
        p.Blue = blue;
    }
}

std::int32_t SpritePFX::ParticleTotal(std::int32_t sprite) const {
    return Round(Read(sprite, &SpriteRecord::ParticleTotal));
}

void SpritePFX::ParticleTotal(std::int32_t sprite, std::int32_t value) {
    // Clamped to the same range as RingSize, so 0 becomes 1. Only the count changes; particle
    // entries and ParticleNext are left alone, and growing the ring relies on CommonSetUp having
    // prepared every entry.
    Write(sprite, &SpriteRecord::ParticleTotal, static_cast<float>(std::clamp(value, 1, kParticleSlots)));
}

bool SpritePFX::ParticleAutoScale(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::ParticleAutoScale);
}

void SpritePFX::ParticleAutoScale(std::int32_t sprite, bool value) {
    Write(sprite, &SpriteRecord::ParticleAutoScale, value);
}

float SpritePFX::ParticleAlphaDirection(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::ParticleAlphaDirection);
}

void SpritePFX::ParticleAlphaDirection(std::int32_t sprite, float value) {
    // Replaces the finished rate, including any alphaFadingScale ParticleOn multiplied in, so the
    // value is a rate and not a factor.
    Write(sprite, &SpriteRecord::ParticleAlphaDirection, value);
}

float SpritePFX::ParticleScaleDirection(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::ParticleScaleDirection);
}

void SpritePFX::ParticleScaleDirection(std::int32_t sprite, float value) {
    Write(sprite, &SpriteRecord::ParticleScaleDirection, value);
}

void SpritePFX::ParticleOff(std::int32_t sprite) {
    // Only the style is cleared. Particle entries and the other settings stay in the record until
    // a starter overwrites them.
    Write(sprite, &SpriteRecord::ParticleStyle, 0.0F);
}

void SpritePFX::Init(std::int32_t texture, std::int32_t explosionsToWrap, std::int32_t indexes) {
    ExplosionPool& pool = Store().Explosions;
    pool.EffectsTexture = texture;
    // Both sizes are raised to at least 1 before they are used below, so zero or negative
    // arguments still give a pool with one slot.
    pool.ExplosionWrap = std::max(explosionsToWrap, 1);
    pool.ExplosionIndexes = std::max(indexes, 1);
    // One flat array holds ExplosionWrap slots for each index: 10 to wrap and 5 indexes make 50.
    // The factors are widened first so that the product is not computed in 32-bit integers.
    // Assigning fresh slots drops every explosion still running.
    pool.Slots.assign(static_cast<std::size_t>(pool.ExplosionWrap) * static_cast<std::size_t>(pool.ExplosionIndexes),
                      ExplosionSlot{});
    // One entry more than there are indexes, which leaves room for an index counted from 1, and
    // all of them start at 0.
    pool.Cursor.assign(static_cast<std::size_t>(pool.ExplosionIndexes) + 1, 0);
}

std::int32_t SpritePFX::Texture() const {
    return Store().Explosions.EffectsTexture;
}

void SpritePFX::Texture(std::int32_t value) {
    Store().Explosions.EffectsTexture = value;
}

void SpritePFX::Explosion(std::int32_t style, float xpos, float ypos, float sizeScale, float speedScale,
                          float startDelay, std::int32_t index, std::int32_t red, std::int32_t green, std::int32_t blue,
                          std::int32_t sourceMode, std::int32_t destinationMode) {
    CoreContext& core = CoreContext::Current();
    // Style and index are passed on unchecked, and the pool, generator and tables are handed over
    // as arguments.
    BuildExplosionPreset(Store().Explosions, core.Random, core.Math, style, xpos, ypos, sizeScale, speedScale,
                         startDelay, index, red, green, blue, sourceMode, destinationMode);
}

void SpritePFX::ExplosionsOff(std::int32_t index) {
    ExplosionPool& pool = Store().Explosions;
    // Slots are counted from 1 up to and including ExplosionWrap. The null check skips whatever
    // the pool has no slot for, and only Active is cleared, so the slot's other contents and the
    // cursor remain.
    for (std::int32_t slot = 1; slot <= pool.ExplosionWrap; ++slot) {
        ExplosionSlot* s = pool.Slot(index, slot);
        if (s != nullptr) s->Active = false;
    }
}

}  // namespace pyl
