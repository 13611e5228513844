// Starfield: see pylengine/starfield.h. The field lives in the scenery part of the engine context; the
// render members share one move-and-wrap step and draw through the context's SpriteDrawArgs.
#include "pylengine/starfield.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "scenery/scenery_state.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// Moves sprites across a rectangle, sends those that leave it back in from the opposite edge, and
// draws them. Init fills the calling thread's field, and until then the star list is empty and the
// render methods draw nothing. A render call is also the movement step: for each star MoveAndWrap
// runs first and DrawStar second, so two calls in a frame move the field twice. Render draws each
// star at its own angle, while the two stretched renders share RenderStretched and turn all stars
// to one angle. DrawStar reads the packed Color, not Alpha, so a change of alpha has to repack it.
constexpr std::int32_t kStarsPerLayerGroup = 20;

// The star's colour from its alpha: white, or a fresh random tint (red, green, blue drawn in that order).
std::int32_t StarColor(plat::Random& random, const StarfieldState& field, std::int32_t alpha) {
    // The white path draws no random numbers, so the shared random sequence advances here only
    // when RandomRGB is set.
    if (!field.RandomRGB) return ARGBFromSingles(static_cast<float>(alpha), 255.0F, 255.0F, 255.0F);
    // Named locals fix the order of the three draws; as call arguments they could be evaluated in
    // any order.
    const auto red = static_cast<float>(RandomInRange(random, 90, 255));
    const auto green = static_cast<float>(RandomInRange(random, 90, 255));
    const auto blue = static_cast<float>(RandomInRange(random, 90, 255));
    return ARGBFromSingles(static_cast<float>(alpha), red, green, blue);
}

// Limits the alpha before rounding, so 300 is stored as 255 and not-a-number as 0. With RandomRGB
// set, the repacking also gives the star a new tint.
void SetStarAlpha(plat::Random& random, const StarfieldState& field, StarRecord& star, float alpha) {
    star.Alpha = Round(ClampComponent(alpha));
    star.Color = StarColor(random, field, star.Alpha);
}

// After a wrap: the new coordinate along the other axis, frame, angle (unless `keepRotation`) and tint.
void RenewStar(plat::Random& random, const StarfieldState& field, StarRecord& star, bool horizontalWrap,
               bool keepRotation) {
    // The caller has already put the star on the opposite edge, so only the other coordinate is
    // drawn anew; otherwise stars would come back along the same lines.
    if (horizontalWrap) {
        star.Y = static_cast<float>(RandomInRange(random, field.YMin, field.YMax));
    } else {
        star.X = static_cast<float>(RandomInRange(random, field.XMin, field.XMax));
    }
    star.Frame = RandomInRange(random, 0, field.HowManyFrames - 1);
    if (field.RandomRotate && !keepRotation) star.Rotation = static_cast<float>(RandomInRange(random, 0, 359));
    // Without random tints the packed colour is still right, since a wrap leaves Alpha alone.
    if (field.RandomRGB) star.Color = StarColor(random, field, star.Alpha);
}

// Moves the star by (dx, dy) and wraps it; a star exactly on a bound stays.
void MoveAndWrap(plat::Random& random, const StarfieldState& field, StarRecord& star, float dx, float dy,
                 bool keepRotation) {
    // Both axes move before either is tested, so the tests see the star's full step.
    star.X = star.X + dx;
    star.Y = star.Y + dy;
    const auto xMin = static_cast<float>(field.XMin);
    const auto xMax = static_cast<float>(field.XMax);
    const auto yMin = static_cast<float>(field.YMin);
    const auto yMax = static_cast<float>(field.YMax);
    // The overshoot is dropped: with bounds 0 to 640, a star reaching 643 restarts at 0, not at 3.
    // The strict comparison keeps it from wrapping again while it sits on the bound.
    if (star.X > xMax) {
        star.X = xMin;
        RenewStar(random, field, star, true, keepRotation);
    } else if (star.X < xMin) {
        star.X = xMax;
        RenewStar(random, field, star, true, keepRotation);
    }
    // This tests the Y that a horizontal wrap may just have replaced. A star leaving through a
    // corner gets a Y within the bounds from RenewStar, so it is normally renewed once, not twice.
    if (star.Y > yMax) {
        star.Y = yMin;
        RenewStar(random, field, star, false, keepRotation);
    } else if (star.Y < yMin) {
        star.Y = yMax;
        RenewStar(random, field, star, false, keepRotation);
    }
}

float Radians(const MathTables& math, float compassDegrees) {
    // The angle is cut to a whole number for the lookup, so a slowly turning star is drawn in
    // whole-degree steps while its stored Rotation keeps the fraction.
    return math.Radian(Int(compassDegrees));
}

// Draws the star's frame with scaling (scaled, scaled x stretch), turned about the centre of the scaled
// image and placed so that the centre lies at the star's whole-pixel position.
void DrawStar(RenderContext& render, const StarfieldState& field, const gfx::Texture* texture, const StarRecord& star,
              float stretch, float rotation) {
    // The caller has already moved the star, so a field without a texture keeps drifting unseen.
    if (texture == nullptr) return;
    SpriteDrawArgs& args = render.DrawArgs;
    // Frames lie Width + 1 texels apart. With SrcX 0, Width 16 and Frame 2 the source runs from 34
    // to 50. The sum is made in 64 bits and saturated, so large inputs cannot wrap around.
    const std::int64_t left = field.SrcX + (static_cast<std::int64_t>(field.Width) + 1) * star.Frame;
    args.SrcRect = {SaturateToInt32(static_cast<double>(left)), field.SrcY,
                    SaturateToInt32(static_cast<double>(left) + field.Width),
                    SaturateToInt32(static_cast<double>(field.SrcY) + field.Height)};
    // Only the vertical scale takes the stretch, so the star lengthens along its own axis before
    // it is turned.
    const float scaleY = stretch * star.Scaled;
    args.Scaling = {star.Scaled, scaleY};
    args.RotationCenter = {static_cast<float>(field.Width / 2) * star.Scaled,
                           static_cast<float>(field.Height / 2) * star.Scaled * stretch};
    // Steps back by half the scaled size. At X 100, Width 16 and Scaled 0.5, the left edge is 100
    // - 8 / 2 = 96, and the rotation centre, 4 pixels in, falls on 100.
    args.Translation = {static_cast<float>(Int(star.X) - Round(star.Scaled * static_cast<float>(field.Width)) / 2),
                        static_cast<float>(Int(star.Y) - Round(scaleY * static_cast<float>(field.Height)) / 2)};
    CheckGraphics(RequireSpriteBatch(render.Graphics)
                      .Draw(texture, &args.SrcRect, args.Scaling, args.RotationCenter, rotation, args.Translation,
                            static_cast<std::uint32_t>(star.Color)),
                  "SpriteBatch.Draw");
}

// The stretched renders: every star moved by (dx, dy) x speed (x Delta), wrapped without a new angle and
// drawn stretched along its vertical axis, turned to `angle`.
void RenderStretched(StarfieldState& field, RenderContext& render, CoreContext& core, float dx, float dy, float angle,
                     float stretchScale, bool withDelta) {
    if (field.Stars.empty()) return;
    SetBlendStates(render, field.SourceMode, field.DestinationMode);
    const float delta = render.Timing.Delta;
    const gfx::Texture* texture = SlotTextureOrNull(render.Textures, field.Texture);
    const float rotation = Radians(core.Math, angle);
    for (StarRecord& star : field.Stars) {
        // Speed is pixels per unit of direction, per millisecond when Delta is used: speed 0.02
        // and a 16 ms frame give 0.32 pixels for a direction of 1.
        const float factor = withDelta ? star.Speed * delta : star.Speed;
        // The stored angle is kept through a wrap because these renders do not show it; a later
        // Render finds it unchanged.
        MoveAndWrap(core.Random, field, star, dx * factor, dy * factor, true);
        DrawStar(render, field, texture, star, stretchScale, rotation);
    }
}

}  // namespace

void Starfield::RenderStretchAngle(float angle, float velocity, float stretchScale, bool withDelta) {
    CoreContext& core = CoreContext::Current();
    // Turns a compass angle into one for cosine and sine with Y pointing down. Angle 0 becomes
    // 270, giving (0, -velocity), which is up; angle 90 becomes 360, giving (velocity, 0), which
    // is right.
    std::int32_t a = core.Math.Wrap(Round(angle)) + 270;
    if (a > 360) a -= 360;
    const double radians = static_cast<double>(a) * core.Math.Pi / 180.0;
    // The result stays in the core context's shared Direction after the call, and it is written
    // even when the field is empty.
    DirectionVector& direction = core.Direction;
    direction.Rx = ToSingle(std::cos(radians) * velocity);
    direction.Ry = ToSingle(std::sin(radians) * velocity);
    RenderStretched(SceneryContext::Current().Scenery.Starfield, RenderContext::Current(), core, direction.Rx,
                    direction.Ry, angle, stretchScale, withDelta);
}

// Movement and drawn angle are independent here, and the shared Direction is left untouched.
void Starfield::RenderStretchDirection(float xDir, float yDir, float angle, float stretchScale, bool withDelta) {
    RenderStretched(SceneryContext::Current().Scenery.Starfield, RenderContext::Current(), CoreContext::Current(), xDir,
                    yDir, angle, stretchScale, withDelta);
}

std::int32_t Starfield::Total() const {
    return SceneryContext::Current().Scenery.Starfield.Total();
}

// An unknown star number is ignored. The turning rate set here is used by Render alone; the
// stretched renders leave it idle.
void Starfield::Configure(std::int32_t index, float alpha, float rotationDir) {
    StarfieldState& field = SceneryContext::Current().Scenery.Starfield;
    StarRecord* star = field.Find(index);
    if (star == nullptr) return;
    SetStarAlpha(CoreContext::Current().Random, field, *star, alpha);
    star->RotationDir = rotationDir;
}

void Starfield::Render(float xDir, float yDir, bool withDelta) {
    StarfieldState& field = SceneryContext::Current().Scenery.Starfield;
    if (field.Stars.empty()) return;
    RenderContext& render = RenderContext::Current();
    CoreContext& core = CoreContext::Current();
    SetBlendStates(render, field.SourceMode, field.DestinationMode);
    const float delta = render.Timing.Delta;
    const gfx::Texture* texture = SlotTextureOrNull(render.Textures, field.Texture);
    for (StarRecord& star : field.Stars) {
        const float factor = withDelta ? star.Speed * delta : star.Speed;
        MoveAndWrap(core.Random, field, star, xDir * factor, yDir * factor, false);
        if (star.RotationDir != 0.0F) {
            // Turning always follows elapsed time, even when withDelta is false and movement goes
            // by calls.
            star.Rotation = star.Rotation + delta * star.RotationDir;
            // Snaps to the other end instead of carrying the remainder: 358 plus 16 ms at 0.1 is
            // 359.6, which becomes 0.
            if (star.Rotation > 359.0F) {
                star.Rotation = 0.0F;
            } else if (star.Rotation < 0.0F) {
                star.Rotation = 359.0F;
            }
        }
        DrawStar(render, field, texture, star, 1.0F, Radians(core.Math, star.Rotation));
    }
}

// Holds until the next Init, which puts the default blend pair back.
void Starfield::SetRenderState(std::int32_t sourceMode, std::int32_t destinationMode) {
    StarfieldState& field = SceneryContext::Current().Scenery.Starfield;
    field.SourceMode = sourceMode;
    field.DestinationMode = destinationMode;
}

void Starfield::Init(std::int32_t texture, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                     std::int32_t height, std::int32_t howManyFrames, std::int32_t totalPer20, float xMin, float yMin,
                     float xMax, float yMax, bool randomRGB, bool randomRotate) {
    // A count below 1 is taken as 1, so a field has at least 20 stars. The product is made in 64
    // bits and checked before any state changes, so the previous field survives the exception.
    const std::int64_t total = static_cast<std::int64_t>(kStarsPerLayerGroup) * (totalPer20 < 1 ? 1 : totalPer20);
    if (total > std::numeric_limits<std::int32_t>::max()) {
        throw EngineError("pylengine", kErrOverflow,
                          "A starfield of " + std::to_string(total) + " stars is too large.");
    }
    StarfieldState& field = SceneryContext::Current().Scenery.Starfield;
    plat::Random& random = CoreContext::Current().Random;
    field.Texture = texture;
    field.SrcX = srcX;
    field.SrcY = srcY;
    field.Width = width;
    field.Height = height;
    field.HowManyFrames = howManyFrames;
    // Bounds and flags must be stored before the loop below, which reads them for positions and,
    // through StarColor, for tints.
    field.XMin = Round(xMin);
    field.YMin = Round(yMin);
    field.XMax = Round(xMax);
    field.YMax = Round(yMax);
    field.RandomRotate = randomRotate;
    field.RandomRGB = randomRGB;
    field.SourceMode = kScenerySourceAlpha;
    field.DestinationMode = kSceneryInverseSourceAlpha;
    field.Stars.clear();
    field.Stars.resize(static_cast<std::size_t>(total));
    // Layer value of star i is (i - 1) / totalPer20: speeds and scales grow steadily to the last star.
    double layer = 0.0;
    for (StarRecord& star : field.Stars) {
        // Init waits once per star, so 100 stars hold the caller for about a tenth of a second or
        // more.
        WaitMilliseconds(1);
        star.X = static_cast<float>(RandomInRange(random, field.XMin, field.XMax));
        star.Y = static_cast<float>(RandomInRange(random, field.YMin, field.YMax));
        star.Frame = RandomInRange(random, 0, howManyFrames - 1);
        // With totalPer20 5 there are 100 stars and layer grows by 0.2: the first star has speed
        // 0.02 and scale 0.5, the last, at layer 19.8, about 0.0398 and 2.01. Larger stars
        // therefore move faster, which gives depth.
        star.Speed = ToSingle(0.02 + 0.001 * layer);
        star.Scaled = ToSingle(0.5 + 0.07625 * layer);
        star.Alpha = 255;
        star.Rotation = randomRotate ? static_cast<float>(RandomInRange(random, 0, 359)) : 0.0F;
        star.RotationDir = 0.0F;
        // Has to follow the Alpha assignment, which it packs.
        star.Color = StarColor(random, field, star.Alpha);
        layer += static_cast<double>(kStarsPerLayerGroup) / static_cast<double>(total);
    }
}

// An unknown star reads as 0, which a caller cannot tell from a real 0; compare the number with
// Total first.
float Starfield::X(std::int32_t starIndex) const {
    const StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex);
    return star != nullptr ? star->X : 0.0F;
}

// The value is not checked against the bounds; a star placed outside is wrapped by the next
// render.
void Starfield::X(std::int32_t starIndex, float value) {
    if (StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex)) star->X = value;
}

float Starfield::Y(std::int32_t starIndex) const {
    const StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex);
    return star != nullptr ? star->Y : 0.0F;
}

void Starfield::Y(std::int32_t starIndex, float value) {
    if (StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex)) star->Y = value;
}

float Starfield::Speed(std::int32_t starIndex) const {
    const StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex);
    return star != nullptr ? star->Speed : 0.0F;
}

// A negative speed makes the star run against the direction given to the render call.
void Starfield::Speed(std::int32_t starIndex, float value) {
    if (StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex)) star->Speed = value;
}

float Starfield::Scaled(std::int32_t starIndex) const {
    const StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex);
    return star != nullptr ? star->Scaled : 0.0F;
}

// Changes the drawn size only; the link between size and speed exists just in the values Init
// assigns.
void Starfield::Scaled(std::int32_t starIndex, float value) {
    if (StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex)) star->Scaled = value;
}

// Gives back the stored whole number, so an alpha set as 127.6 reads as 128.
float Starfield::Alpha(std::int32_t starIndex) const {
    const StarRecord* star = SceneryContext::Current().Scenery.Starfield.Find(starIndex);
    return star != nullptr ? static_cast<float>(star->Alpha) : 0.0F;
}

void Starfield::Alpha(std::int32_t starIndex, float value) {
    StarfieldState& field = SceneryContext::Current().Scenery.Starfield;
    if (StarRecord* star = field.Find(starIndex)) SetStarAlpha(CoreContext::Current().Random, field, *star, value);
}

}  // namespace pyl
