// The particle step of one sprite's emitter: at most one emission per call while the sprite is on, then
// the motion, scaling, fading and drawing of every live particle through the frame's sprite batch, placed
// through the map camera and draw origin.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/core_context.h"
#include "core/helpers.h"
#include "maps/map_state.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "sprites/sprite_pass.h"
#include "sprites/sprite_routines.h"

namespace pyl {

namespace {

// Kinds of motion of an emitter (ParticleKind).
constexpr std::int32_t kTrailsConstant = 0;
constexpr std::int32_t kVrails = 1;
constexpr std::int32_t kHrails = 2;
constexpr std::int32_t kTrailsIfMoved = 3;
constexpr std::int32_t kRotatedRails = 4;
constexpr std::int32_t kRotateWithRails = 5;
constexpr std::int32_t kRotateWithTrails = 6;

// Round of a particle's float: adding and taking away 1.5 * 2^52 leaves a double below 2^51 rounded to a whole
// number by the processor's own rounding, to nearest with halves to even, as Round rounds. Round's tests of the
// fraction are branches that a particle's changing scale leaves unpredictable; this has none, and Round keeps
// the values far out (and NaN).
std::int32_t RoundNear(float value) {
    const double wide = value;
    if (!(std::abs(wide) < 1073741824.0)) return Round(wide);
    return static_cast<std::int32_t>((wide + 0x1.8p52) - 0x1.8p52);
}

std::uint32_t ColorByte(std::int32_t component) {
    return static_cast<std::uint32_t>(std::clamp(component, 0, 255));
}

// The point ParticleXOffset to the left of the sprite's heading and ParticleYOffset behind it.
PylXY SidewaysAndBehind(const MathTables& math, const SpriteRecord& r) {
    const float left = r.Rotate < 91.0F ? r.Rotate + 270.0F : r.Rotate - 90.0F;
    const float back = r.Rotate >= 181.0F ? r.Rotate - 180.0F : r.Rotate + 180.0F;
    const PylXY side = DirectionStep(math, left, r.ParticleXOffset);
    const PylXY behind = DirectionStep(math, back, r.ParticleYOffset);
    return {r.X + side.X + behind.X, r.Y + side.Y + behind.Y};
}

void Turn(ParticleEntry& p, float delta) {
    p.Rotate += p.RotateDir * delta;
    if (p.Rotate > 360.0F) {
        p.Rotate = 0.0F;
    } else if (p.Rotate < 0.0F) {
        p.Rotate = 360.0F;
    }
}

void GrowOrShrink(ParticleEntry& p, float delta) {
    p.Scale = std::max(p.Scale + p.ScaleDir * delta, 0.0F);
}

// The particle's place on the rail behind the sprite along its heading, XSpeed pixels from the rotated
// point (SidewaysAndBehind, the same for every particle of the emitter).
void OnHeadingRail(const MathTables& math, PylXY point, float heading, float xThrust, ParticleEntry& p, float delta) {
    const PylXY back = DirectionStep(math, heading, p.XSpeed);
    p.X = point.X - back.X;
    p.Y = point.Y - back.Y;
    p.XSpeed += xThrust * delta;
}

// The entry the ring has reached, emitted unless it must stay on; its random placement, tint and turn are
// drawn from the pass's generator.
void Emit(const SpritePassContext& context, SpriteRecord& r, std::int32_t kind, std::int32_t total) {
    const MathTables& math = context.Math;
    plat::Random& random = context.Random;
    r.ParticleNext += 1.0F;
    if (r.ParticleNext > static_cast<float>(total)) r.ParticleNext = 1.0F;
    const std::int32_t index = std::clamp(Round(r.ParticleNext), 1, kParticleSlots);
    ParticleEntry& e = r.Particles[static_cast<std::size_t>(index)];
    if (r.ParticleLeaveOn && e.Alpha > 0.0F) return;

    if (kind == kRotateWithTrails) {
        const PylXY point = SidewaysAndBehind(math, r);
        const PylXY step = DirectionStep(math, r.Rotate, r.ParticleXSpeedStart);
        e.X = point.X;
        e.Y = point.Y;
        e.XSpeed = -step.X;
        e.YSpeed = -step.Y;
    } else {
        e.XSpeed = r.ParticleXSpeedStart;
        e.YSpeed = r.ParticleYSpeedStart;
        e.X = r.ParticleXOffset + r.X;
        e.Y = r.ParticleYOffset + r.Y;
        if (r.ParticleRandomPlacement) {
            const float scale = r.ParticleRandomPlacementScale;
            const std::int32_t box = Round(scale * 32.0F);
            e.X += static_cast<float>(RandomInRange(random, 1, box)) - 16.0F * scale;
            e.Y += static_cast<float>(RandomInRange(random, 1, box)) - 16.0F * scale;
        }
    }
    e.XTravel = 0.0F;
    e.YTravel = 0.0F;
    e.Alpha = r.ParticleAlphaStart;
    e.AlphaDir = r.ParticleAlphaDirection;
    if (r.ParticleRandomColor) {
        e.Red = static_cast<float>(RandomInRange(random, 10, 255));
        e.Green = static_cast<float>(RandomInRange(random, 10, 255));
        e.Blue = static_cast<float>(RandomInRange(random, 10, 255));
    }
    e.Rotate = r.ParticleRandomRotate ? static_cast<float>(RandomInRange(random, 0, 360)) : r.Rotate;
    e.RotateDir = r.ParticleRotateDir;
    if (r.ParticleRandomRotateStartDir && RollPercent(random, 50)) e.RotateDir = -e.RotateDir;
    if (r.ParticleAutoScale) {
        e.Scale = r.Scaled;
        r.ParticleXScale = r.XScaled;
        r.ParticleYScale = r.YScaled;
    } else {
        e.Scale = r.ParticleScaleSize;
        e.ScaleDir = r.ParticleScaleDirection;
    }
}

// What the draw of a particle takes from its emitter and the frame, worked once for all its particles.
struct ParticleDraw {
    plat::gfx::SpriteBatch* Batch = nullptr;  // null: the particles move but are not drawn
    const plat::gfx::Texture* Texture = nullptr;
    const MathTables* Math = nullptr;
    SpriteDrawArgs* Args = nullptr;
    plat::gfx::Rect SrcRect{};
    float Width = 0.0F;  // ParticleWidth and ParticleHeight
    float Height = 0.0F;
    float HalfWidth = 0.0F;  // half the rounded width and height, in whole pixels
    float HalfHeight = 0.0F;
    float XScale = 0.0F;  // ParticleXScale and ParticleYScale
    float YScale = 0.0F;
    std::int32_t CameraX = 0;
    std::int32_t CameraY = 0;
    std::int32_t ScreenX = 0;
    std::int32_t ScreenY = 0;
};

void Draw(const ParticleDraw& d, const ParticleEntry& p) {
    SpriteDrawArgs& args = *d.Args;
    const float sx = d.XScale * p.Scale;
    const float sy = d.YScale * p.Scale;
    args.SrcRect = d.SrcRect;
    args.RotationCenter = {d.HalfWidth * sx, d.HalfHeight * sy};
    args.Scaling = {sx, sy};
    args.Translation = {
        static_cast<float>(Int(p.X - static_cast<float>(RoundNear(d.Width * sx) / 2)) - d.CameraX + d.ScreenX),
        static_cast<float>(Int(p.Y - static_cast<float>(RoundNear(d.Height * sy) / 2)) - d.CameraY + d.ScreenY)};
    const std::uint32_t color = (ColorByte(Int(p.Alpha)) << 24U) | (ColorByte(RoundNear(p.Red)) << 16U) |
                                (ColorByte(RoundNear(p.Green)) << 8U) | ColorByte(RoundNear(p.Blue));
    // AngleTableIndex keeps every degree inside the radian table, so it is read without Radian's check.
    const float radian = d.Math->RadianTable[static_cast<std::size_t>(AngleTableIndex(Int(p.Rotate)))];
    const plat::gfx::Result result =
        d.Batch->Draw(d.Texture, &args.SrcRect, args.Scaling, args.RotationCenter, radian, args.Translation, color);
    if (plat::gfx::Failed(result)) CheckGraphics(result, "SpriteBatch.Draw");
}

// Entries 1 to `total`: every live particle is moved by `move` (its kind's motion), changes scale unless
// the emitter scales them with the sprite, fades, and is drawn unless it fades out.
template <class MoveFn>
void StepLive(SpriteRecord& r, std::int32_t total, float delta, const ParticleDraw& draw, MoveFn move) {
    const bool autoScale = r.ParticleAutoScale;
    ParticleEntry* entries = &r.Particles[0];
    for (std::int32_t i = 1; i <= total; ++i) {
        ParticleEntry& p = entries[i];
        if (p.Alpha <= 0.0F) continue;
        move(p);
        if (!autoScale) GrowOrShrink(p, delta);
        p.Alpha += p.AlphaDir * delta;
        if (p.Alpha < 0.0F) {
            p.Alpha = 0.0F;
            continue;
        }
        if (draw.Batch != nullptr) Draw(draw, p);
    }
}

// The step of every live particle, with one loop for each kind of motion. The emitter's fields are read
// once: the loop writes only particles.
void StepParticles(const MathTables& math, SpriteRecord& r, std::int32_t kind, std::int32_t total, float delta,
                   PylXY drift, const ParticleDraw& draw) {
    const float xThrust = r.ParticleXSpeedThrust;
    const float yThrust = r.ParticleYSpeedThrust;
    const float xOffset = r.ParticleXOffset;
    const float yOffset = r.ParticleYOffset;
    const float x = r.X;
    const float y = r.Y;
    switch (kind) {
        case kTrailsConstant:
        case kTrailsIfMoved:
        case kRotateWithTrails: {
            const bool autoScale = r.ParticleAutoScale;
            StepLive(r, total, delta, draw, [&](ParticleEntry& p) {
                p.X += (drift.X + p.XSpeed) * delta;
                p.XSpeed += xThrust * delta;
                p.Y += (drift.Y + p.YSpeed) * delta;
                p.YSpeed += yThrust * delta;
                // Free particles change scale here and again with every other kind in StepLive.
                if (!autoScale) GrowOrShrink(p, delta);
                Turn(p, delta);
            });
            break;
        }
        case kVrails:
            StepLive(r, total, delta, draw, [&](ParticleEntry& p) {
                p.XTravel += p.XSpeed * delta;
                p.X = xOffset + x + p.XTravel;
                p.XSpeed += xThrust * delta;
                p.Y = yOffset + y;
                p.YSpeed += yThrust * delta;
                Turn(p, delta);
            });
            break;
        case kHrails:
            StepLive(r, total, delta, draw, [&](ParticleEntry& p) {
                p.YTravel += p.YSpeed * delta;
                p.Y = yOffset + y + p.YTravel;
                p.YSpeed += yThrust * delta;
                p.X = xOffset + x;
                p.XSpeed += xThrust * delta;
                Turn(p, delta);
            });
            break;
        case kRotatedRails: {
            const PylXY point = SidewaysAndBehind(math, r);
            const float heading = r.Rotate;
            StepLive(r, total, delta, draw, [&](ParticleEntry& p) {
                OnHeadingRail(math, point, heading, xThrust, p, delta);
                p.Rotate = heading;
            });
            break;
        }
        case kRotateWithRails: {
            const PylXY point = SidewaysAndBehind(math, r);
            const float heading = r.Rotate;
            const bool randomRotate = r.ParticleRandomRotate;
            StepLive(r, total, delta, draw, [&](ParticleEntry& p) {
                OnHeadingRail(math, point, heading, xThrust, p, delta);
                if (!randomRotate) p.Rotate = heading;
                Turn(p, delta);
            });
            break;
        }
        default:
            StepLive(r, total, delta, draw, [](ParticleEntry&) {});
            break;
    }
}

}  // namespace

void DrawParticles(const SpritePassContext& context, SpriteRecord& r, float delta) {
    const std::int32_t kind = Int(r.ParticleKind);
    // The ring never reaches past the entries the record has, whatever ParticleTotal was set to.
    const std::int32_t total = std::clamp(Round(r.ParticleTotal), 1, kParticleSlots);

    if (r.Enabled != 0) {
        bool emit = true;
        if (kind == kTrailsIfMoved) {
            const auto x = static_cast<float>(Int(r.X));
            const auto y = static_cast<float>(Int(r.Y));
            if (x == r.ParticleLastX && y == r.ParticleLastY) {
                emit = false;
            } else {
                r.ParticleLastX = x;
                r.ParticleLastY = y;
            }
        }
        if (emit) {
            r.ParticleTimer -= delta;
            if (r.ParticleTimer < 0.0F) {
                r.ParticleTimer = r.ParticleDelay;
                Emit(context, r, kind, total);
            }
        }
    }

    // Without a texture in the slot the particles still live and move, but nothing is drawn.
    RenderContext& render = context.Render;
    const TextureSlot* slot = render.Textures.Find(Round(r.ParticleTexture));
    const plat::gfx::Texture* texture = slot != nullptr ? slot->Texture.get() : nullptr;
    plat::gfx::SpriteBatch* batch = nullptr;
    if (texture != nullptr) {
        // RequireSpriteBatch raises the error of a missing batch.
        batch = render.Graphics.SpriteBatch.get();
        if (batch == nullptr) batch = &RequireSpriteBatch(render.Graphics);
        const BlendStateCache& cache = render.BlendCache;
        if (r.ParticleSourceMode != cache.SrcBlend || r.ParticleDestinationMode != cache.DestBlend) {
            SetBlendStates(render, r.ParticleSourceMode, r.ParticleDestinationMode);
        }
    }

    const MapState& map = context.Map;
    ParticleDraw draw;
    if (texture != nullptr) {
        draw.Batch = batch;
        draw.Texture = texture;
        draw.Math = &context.Math;
        draw.Args = &render.DrawArgs;
        const std::int32_t srcLeft = Round(r.ParticleSrcX);
        const std::int32_t srcTop = Round(r.ParticleSrcY);
        draw.SrcRect = {srcLeft, srcTop, Round(static_cast<double>(srcLeft) + r.ParticleWidth),
                        Round(static_cast<double>(r.ParticleHeight) + srcTop)};
        draw.Width = r.ParticleWidth;
        draw.Height = r.ParticleHeight;
        draw.HalfWidth = static_cast<float>(Round(r.ParticleWidth) / 2);
        draw.HalfHeight = static_cast<float>(Round(r.ParticleHeight) / 2);
        draw.XScale = r.ParticleXScale;
        draw.YScale = r.ParticleYScale;
        draw.CameraX = Int(map.CameraX);
        draw.CameraY = Int(map.CameraY);
        draw.ScreenX = map.ScreenX;
        draw.ScreenY = map.ScreenY;
    }
    StepParticles(context.Math, r, kind, total, delta, context.Sprites.ParticleDrift, draw);
}

}  // namespace pyl
