// Splines: the SpriteEngine members that load and set the spline table and start a sprite on a run of
// segments (behaviour code 41), the placing of a segment on a sprite, and the per-frame step along the
// cubic curves.
#include "sprites/spline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_context.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite_engine.h"
#include "pylplatform/system/files.h"
#include "render/render_context.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_motion.h"

namespace pyl {

namespace {

// Spline stores this code in EngineType when it starts a sprite on a run of segments.
constexpr std::int32_t kSplineCode = 41;
// A spline file larger than this is not read.
constexpr std::int64_t kMaxSplineFileBytes = std::int64_t{16} << 20;

// The name is appended to settings.Path as it stands, with no separator put between them. An
// unreadable file and every parse result other than Loaded come back alike as false.
bool LoadSplineFile(const EngineSettings& settings, std::vector<SplineSegment>& table, std::string_view fileNameOnly) {
    const std::string path = settings.Path + std::string(fileNameOnly);
    std::string text;
    if (!ReadWholeFile(path, kMaxSplineFileBytes, text)) return false;
    return ReadSplineFile(text, table) == SplineFileResult::Loaded;
}

// The cubic Bezier point at t of one axis, in double precision.
double Bezier(double p0, double p1, double p2, double p3, double t) {
    // The weights u³, 3u²t, 3ut² and t³ add up to 1. With points 0, 0, 100, 100 and t = 0.5 the
    // last two terms give 37.5 + 12.5 = 50.
    const double u = 1.0 - t;
    return p0 * u * u * u + 3.0 * p1 * u * u * t + 3.0 * p2 * u * t * t + p3 * t * t * t;
}

}  // namespace

// Places the segment numbered SplineIndex on the sprite and moves the sprite to its start.
// SplineIndex, the mirror, flip and negate flags and both offsets are read from the record, so
// they must be set before the call.
void LoadSplineSegment(const std::vector<SplineSegment>& table, const DeviceSettings& display, SpriteRecord& r) {
    // An index outside the table yields a value-initialised segment instead of a read past its
    // end.
    const SplineSegment segment = r.SplineIndex >= 0 && static_cast<std::size_t>(r.SplineIndex) < table.size()
                                      ? table[static_cast<std::size_t>(r.SplineIndex)]
                                      : SplineSegment{};
    const auto lastX = static_cast<float>(display.ScreenWidth - 1);
    const auto lastY = static_cast<float>(display.ScreenHeight - 1);
    // Negation comes first, then the mirror, then the offset. On a screen 800 wide, x = 100 with a
    // requested offset of 10 mirrors to 799 - 100 - 10 = 689, the mirror image of 110, because
    // Spline has already turned the offset's sign.
    const auto placeX = [&](float x) {
        const float value = r.SplineXNegate ? -x : x;
        return (r.SplineMirror ? lastX - value : value) + r.OffsetX;
    };
    const auto placeY = [&](float y) { return (r.SplineFlip ? lastY - y : y) + r.OffsetY; };
    r.SplineStartX = placeX(segment.StartX);
    r.SplineBend1X = placeX(segment.Bend1X);
    r.SplineStopX = placeX(segment.StopX);
    r.SplineBend2X = placeX(segment.Bend2X);
    r.SplineStartY = placeY(segment.StartY);
    r.SplineBend1Y = placeY(segment.Bend1Y);
    r.SplineStopY = placeY(segment.StopY);
    r.SplineBend2Y = placeY(segment.Bend2Y);
    r.X = r.SplineStartX;
    r.Y = r.SplineStartY;
}

// Moves the sprite along its current segment, changes segment at the end, then applies the turn
// and the box test to the resulting position.
StepOutcome StepSpline(const SpriteStepContext& steps, std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    // SplineT runs from 0 to 1 over one segment whatever its length: speed 0.25 with a delta of 1
    // ends it on the fourth step.
    r.SplineT += r.SplineSpeed * delta;
    const double t = r.SplineT;
    // Bezier takes both bends between the end points, whereas the record and SplineAdd list the
    // stop before the second bend.
    r.X = ToSingle(Bezier(r.SplineStartX, r.SplineBend1X, r.SplineBend2X, r.SplineStopX, t));
    r.Y = ToSingle(Bezier(r.SplineStartY, r.SplineBend1Y, r.SplineBend2Y, r.SplineStopY, t));
    StepOutcome outcome = StepOutcome::GoOn;
    // The last step can carry t past 1, where the curve runs on beyond its end, so the stop point
    // is set exactly.
    if (r.SplineT >= 1.0F) {
        r.X = r.SplineStopX;
        r.Y = r.SplineStopY;
        // Loading the next segment puts the sprite on that segment's start in this same frame, and
        // any excess of SplineT over 1 is dropped.
        if (r.SplineIndex < r.SplineLastIndex) {
            ++r.SplineIndex;
            LoadSplineSegment(steps.SplineSegments, steps.Pass.Render.Device, r);
            r.SplineT = 0.0F;
        } else if (r.SplineRepeat) {
            r.SplineIndex = r.SplineFirstIndex;
            LoadSplineSegment(steps.SplineSegments, steps.Pass.Render.Device, r);
            r.SplineT = 0.0F;
        } else {
            // Switching off returns at once, so neither the turn nor the box test runs.
            if (!r.SplineLeaveOn) return StepOutcome::SwitchOff;
            // The behaviour ends here; the sprite stays on its end point for the turn and the box test.
            outcome = StepOutcome::Stop;
        }
    }
    // The reference point moves only when the sprite turns, so short moves add up. With a step of
    // 5 and 2 pixels a frame in a straight line, the distances are 2, 4 and 6, and the turn comes
    // on the third frame.
    if (r.BehaviourFlag1 && (r.X != r.LastRotateX || r.Y != r.LastRotateY) &&
        PointDistance(r.LastRotateX, r.LastRotateY, r.X, r.Y) > static_cast<double>(r.RotateUpdateStep)) {
        r.Rotate = static_cast<float>(AngleBetweenPoints(steps.Core.Math, r.LastRotateX, r.LastRotateY, r.X, r.Y));
        r.LastRotateX = r.X;
        r.LastRotateY = r.Y;
    }
    // Leaving the box overrides a Stop outcome from the end of the path.
    if (r.TurnOffWhenOutOfBounds && motion::OutsideBox(r)) return StepOutcome::SwitchOff;
    return outcome;
}

// A standard exception during loading counts as a failed load, so the caller sees only false and
// the log gets the same heading either way.
bool SpriteEngine::SplineLoad(std::string_view fileNameOnly) {
    bool loaded = false;
    try {
        loaded = LoadSplineFile(CoreContext::Current().Settings, SpriteContext::Current().SplineSegments, fileNameOnly);
    } catch (const std::exception&) {
        loaded = false;
    }
    if (!loaded) SessionLog(CoreContext::Current()).Write(ErrorHeading("SplineLoad"));
    return loaded;
}

void SpriteEngine::SplineAdd(std::int32_t index, float startX, float startY, float bend1X, float bend1Y, float stopX,
                             float stopY, float bend2X, float bend2Y) {
    // A negative index is ignored, since it would become a huge slot number once unsigned.
    if (index < 0) return;
    std::vector<SplineSegment>& table = SpriteContext::Current().SplineSegments;
    const auto slot = static_cast<std::size_t>(index);
    // The table grows to reach the index: index 9 in an empty table makes ten entries, with 0 to 8
    // left value-initialised.
    if (slot >= table.size()) table.resize(slot + 1);
    table[slot] = {std::floor(startX), std::floor(startY), std::floor(bend1X), std::floor(bend1Y),
                   std::floor(stopX),  std::floor(stopY),  std::floor(bend2X), std::floor(bend2Y)};
}

void SpriteEngine::Spline(std::int32_t sprite, std::int32_t firstIndex, std::int32_t lastIndex, float speed,
                          float offsetX, float offsetY, bool repeat, bool leaveOn, bool mirror, bool flip,
                          bool rotateToDirection, float rotateUpdateStep, bool xNegate, bool turnOffWhenOutOfBounds,
                          float xMin, float yMin, float xMax, float yMax) {
    const std::vector<SplineSegment>& table = SpriteContext::Current().SplineSegments;
    const DeviceSettings& display = RenderContext::Current().Device;
    motion::Starting(sprite, [&](SpriteRecord& r) {
        r.EngineType = kSplineCode;
        r.SplineXNegate = xNegate;
        r.SplineMirror = mirror;
        r.SplineFlip = flip;
        // Later segments are placed with these signed offsets, so a mirrored or flipped path carries a
        // mirrored offset.
        const auto ox = std::floor(offsetX);
        // Flooring comes before the sign change, so a mirrored offset of 2.5 becomes -2, not -3.
        const auto oy = std::floor(offsetY);
        r.OffsetX = mirror ? -ox : ox;
        r.OffsetY = flip ? -oy : oy;
        r.SplineIndex = firstIndex;
        // This call must follow the flags, offsets and index above, and come before LastRotateX
        // and LastRotateY, which take the start position it sets.
        LoadSplineSegment(table, display, r);
        r.SplineRepeat = repeat;
        r.SplineLeaveOn = leaveOn;
        r.SplineSpeed = speed;
        r.SplineFirstIndex = firstIndex;
        r.SplineLastIndex = lastIndex;
        r.SplineT = 0.0F;
        r.BehaviourFlag1 = rotateToDirection;
        r.LastRotateX = r.X;
        r.LastRotateY = r.Y;
        // Round takes halves to the even number, so 2.5 becomes 2, and a step below 0.5 becomes 0,
        // which lets any movement turn the sprite.
        r.RotateUpdateStep = Round(rotateUpdateStep);
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.TurnOffWhenOutOfBounds = turnOffWhenOutOfBounds;
    });
}

}  // namespace pyl
