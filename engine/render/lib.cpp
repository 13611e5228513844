// The utility library: public twins of the engine helpers, rotated-box collisions, segment tests,
// stepping variables, random numbers, screen settings, waits, the system cursor and file helpers.
#include "pylengine/lib.h"

#include <array>
#include <cmath>

#include "core/core_context.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylplatform/system/clock.h"
#include "pylplatform/system/cursor.h"
#include "pylplatform/system/files.h"
#include "render/render_context.h"

namespace pyl {

namespace {

// The corners of a box turned clockwise by whole compass degrees about its centre: top-right,
// bottom-right, bottom-left, top-left without rotation; the fifth repeats the first so that edge k runs
// from corner k to corner k + 1.
struct Corners {
    std::array<double, 5> X{};
    std::array<double, 5> Y{};
};

// Works in polar form: each corner lies half a diagonal from the centre, at the angle alpha (the
// slope of the diagonal) mirrored into the four quadrants and turned by rho. A box 4 wide and 3
// high at (0, 0) has half diagonal 2.5 and centre (2, 1.5); unrotated, its corners are (4, 0), (4,
// 3), (0, 3) and (0, 0).
Corners RotatedCorners(const MathTables& math, float x, float y, float width, float height, float rotation) {
    const double pi = math.Pi;
    // The fraction of a degree is dropped downwards: 45.9 turns by 45, -0.5 by -1.
    const double rho = std::floor(rotation) * pi / 180.0;
    const double cx = x + width / 2.0;
    const double cy = y + height / 2.0;
    const double halfDiagonal =
        std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height) / 2.0;
    // This is the sine of alpha, and the next line gets the angle from it through the arctangent.
    // For the 4 by 3 box q is 0.6 and alpha is atan(0.6 / 0.8), about 36.87 degrees. A box with
    // neither width nor height gives 0 / 0 here, so its corners are not numbers and the tests
    // below find no hit.
    const double q = height / (2.0 * halfDiagonal);
    const double alpha = std::atan(q / std::sqrt(1.0 - q * q));
    const std::array<double, 4> angles = {rho - alpha, rho + alpha, pi - alpha + rho, pi + alpha + rho};
    Corners corners;
    for (std::size_t k = 0; k < 4; ++k) {
        corners.X[k] = std::cos(angles[k]) * halfDiagonal + cx;
        corners.Y[k] = std::sin(angles[k]) * halfDiagonal + cy;
    }
    corners.X[4] = corners.X[0];
    corners.Y[4] = corners.Y[0];
    return corners;
}

// Which side of edge m of `box` the point lies on: positive strictly inside a box of clockwise corners.
double EdgeSide(const Corners& box, std::size_t m, double px, double py) {
    return (box.X[m + 1] - box.X[m]) * (py - box.Y[m]) - (box.Y[m + 1] - box.Y[m]) * (px - box.X[m]);
}

// A point on an edge gives 0 and is not inside. The negated comparison also turns away corners
// that are not numbers.
bool StrictlyInside(const Corners& box, double px, double py) {
    for (std::size_t m = 0; m < 4; ++m) {
        if (!(EdgeSide(box, m, px, py) > 0.0)) return false;
    }
    return true;
}

// With delta, `value` is a change per millisecond: 0.5 at a Delta of 16 ms adds 8. Without it,
// `value` is added whole on each call. The sum is formed in double and rounded to single once.
float Stepped(const FrameTiming& timing, float var, float value, bool withDelta) {
    if (withDelta) return ToSingle(var + static_cast<double>(value) * timing.Delta);
    return ToSingle(static_cast<double>(var) + value);
}

}  // namespace

// Solves for the fraction along each segment at which the two lines meet; both must lie within 0
// to 1, ends included. For (0,0)-(10,10) and (0,10)-(10,0) den is -200 and both fractions are 0.5,
// so they cross.
bool Lib::LineIntersect(float line1X1, float line1Y1, float line1X2, float line1Y2, float line2X1, float line2Y1,
                        float line2X2, float line2Y2) const {
    const double ax = line1X1, ay = line1Y1, bx = line1X2, by = line1Y2;
    const double cx = line2X1, cy = line2Y1, dx = line2X2, dy = line2Y2;
    double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
    // Parallel lines have no single meeting point and answer false, even when the segments lie on
    // top of each other.
    if (den == 0.0) return false;
    den = ToSingle(den);
    if (den == 0.0) return false;  // too small for single precision: the quotients would be infinite
    const double ua = ((ay - cy) * (dx - cx) - (ax - cx) * (dy - cy)) / den;
    const double ub = ToSingle(((bx - ax) * (ay - cy) - (by - ay) * (ax - cx)) / den);
    return ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0;
}

std::int32_t Lib::GetPan(float xpos) const {
    // The position as a percentage of the screen width, held to 0 to 100 for positions off the
    // screen: 200 on a width of 800 gives 25.
    double pan = xpos / static_cast<double>(RenderContext::Current().Device.ScreenWidth) * 100.0;
    if (pan < 0.0) pan = 0.0;
    if (pan > 100.0) pan = 100.0;
    return Round(pan);
}

float Lib::Percent(float number, float total, float parts) const {
    // Scales `number` from a range of `total` to one of `parts`: 25 of 50 in 100 parts is 25 / 0.5
    // = 50.
    return number / (total / parts);
}

void Lib::FileDelete(std::string_view ext) const {
    const CoreContext& core = CoreContext::Current();
    const std::string& folder = core.Settings.Path;
    // Comes before the folder check, so an empty or blank pattern returns without a log entry.
    if (ext.empty() || ext == " ") return;
    if (folder.empty() || folder == "/") {
        // Deleting by pattern in the current folder or the root folder is never what was meant.
        SessionLog(core).Write("Lib.FileDelete: the engine's path is not set; nothing was deleted.");
        return;
    }
    // Only a name pattern: nothing outside the engine's folder can be reached.
    if (ext.find_first_of("/\\") != std::string_view::npos || ext.find("..") != std::string_view::npos) return;
    plat::DeleteMatching(folder, ext);
}

float Lib::DegreeToRad(float degree) const {
    // Goes through Int first, so the fraction of the angle has no effect.
    return CoreContext::Current().Math.Radian(Int(degree));
}

// Boxes collide when any edge of one crosses any edge of the other, or when a corner of one lies
// inside the other. The corner tests are needed for a box wholly within the other, where no edges
// cross.
bool Lib::CollideRotatedBoxes(float x1, float y1, float x1width, float y1height, float rot1, float x2, float y2,
                              float x2width, float y2height, float rot2) const {
    const MathTables& math = CoreContext::Current().Math;
    const Corners one = RotatedCorners(math, x1, y1, x1width, y1height, rot1);
    const Corners two = RotatedCorners(math, x2, y2, x2width, y2height, rot2);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            const double na =
                (two.X[j + 1] - two.X[j]) * (one.Y[i] - two.Y[j]) - (two.Y[j + 1] - two.Y[j]) * (one.X[i] - two.X[j]);
            const double nb =
                (one.X[i + 1] - one.X[i]) * (one.Y[i] - two.Y[j]) - (one.Y[i + 1] - one.Y[i]) * (one.X[i] - two.X[j]);
            const double den = (two.Y[j + 1] - two.Y[j]) * (one.X[i + 1] - one.X[i]) -
                               (two.X[j + 1] - two.X[j]) * (one.Y[i + 1] - one.Y[i]);
            if (na == 0.0 && nb == 0.0 && den == 0.0) {
                // The edges lie on one line: the side of corner i of box 2 against edge j of box 1 decides.
                if (EdgeSide(one, j, two.X[i], two.Y[i]) != 0.0) return true;
                continue;
            }
            // These edges are parallel on separate lines and cannot meet; skipping them also
            // avoids the division by zero below.
            if (den == 0.0) continue;
            const double ua = na / den;
            const double ub = nb / den;
            // ua is the fraction along the edge of box 1 and ub along that of box 2. The ends
            // count, so boxes that touch with a corner on an edge collide.
            if (ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0) return true;
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        if (StrictlyInside(one, two.X[k], two.Y[k])) return true;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        if (StrictlyInside(two, one.X[k], one.Y[k])) return true;
    }
    return false;
}

// Looks for an edge with a point closer to the centre than the radius; the final inside test
// covers a circle so deep in the box that it reaches no edge. The comparisons are strict, so a
// circle that just touches from outside does not collide.
bool Lib::CollideRotatedBoxToCircle(float x1, float y1, float x1width, float y1height, float rot1, float x2, float y2,
                                    float radius) const {
    const Corners box = RotatedCorners(CoreContext::Current().Math, x1, y1, x1width, y1height, rot1);
    bool edgeHit = false;
    for (std::size_t i = 0; i < 4 && !edgeHit; ++i) {
        // |P + t e - centre|^2 - radius^2 = a t^2 + b t + c along the edge from P to Q.
        const double dX = box.X[i] - x2;
        const double dY = box.Y[i] - y2;
        const double eX = box.X[i + 1] - box.X[i];
        const double eY = box.Y[i + 1] - box.Y[i];
        // The squared edge length. For an edge of length 0, a and b are both 0 and the last branch
        // below tests the corner itself.
        const double a = eX * eX + eY * eY;
        const double b = 2.0 * (dX * eX + dY * eY);
        const double c = dX * dX + dY * dY - static_cast<double>(radius) * radius;
        if (b > 0.0) {
            edgeHit = c < 0.0;  // nearest point of the line lies before P
        } else if (-b < 2.0 * a) {
            // The smallest value of the quadratic, c - b^2 / 4a, multiplied by 4a to avoid
            // dividing. For an edge from (0, 0) to (10, 0) and a circle at (5, 3) with radius 4: a
            // = 100, b = -100, c = 18, giving 7200 - 10000 < 0, a hit.
            edgeHit = 4.0 * a * c - b * b < 0.0;  // nearest point lies between P and Q
        } else {
            edgeHit = a + b + c < 0.0;  // nearest point is Q or beyond
        }
    }
    return edgeHit || StrictlyInside(box, x2, y2);
}

void Lib::GotoSleep(std::int32_t ms) const {
    plat::SleepMs(ms);
}

void Lib::MouseHide() const {
    // Steps until the returned count is negative, however high it stood. The first step is taken
    // even when the cursor is already hidden.
    while (plat::StepCursorCount(false) >= 0) {
    }
}

void Lib::MouseShow() const {
    while (plat::StepCursorCount(true) < 0) {
    }
}

std::string Lib::GetWindowsDir() const {
    return "/";
}

bool Lib::FileExists(const std::string& fullFilePath) const {
    return FileHasData(fullFilePath);
}

// Moves `var` back and forth between the limits by reversing the caller's own `value`, which must
// be kept for the next call. With limits 0 and 10, 9 plus 3 stops at 10 and turns the step to -3;
// the next call gives 7. Landing exactly on a limit does not reverse.
void Lib::VarAddPong(float& var, float& value, float min, float max, bool withDelta) const {
    var = Stepped(RenderContext::Current().Timing, var, value, withDelta);
    if (var < min) {
        var = min;
        value = -value;
    } else if (var > max) {
        var = max;
        value = -value;
    }
}

void Lib::VarAddWrap(float& var, float value, float min, float max, bool withDelta) const {
    var = Stepped(RenderContext::Current().Timing, var, value, withDelta);
    if (var < min) {
        // The overshoot is dropped, not carried over: with limits 0 and 10, 9 plus 3 gives 0, not
        // 2.
        var = max;
    } else if (var > max) {
        var = min;
    }
}

bool Lib::Chance(std::int32_t percent) const {
    return RollPercent(CoreContext::Current().Random, percent);
}

std::int32_t Lib::GetRandomSign() const {
    return static_cast<double>(NextRandom(CoreContext::Current().Random)) * 100.0 <= 50.0 ? 1 : -1;
}

std::int32_t Lib::GetRandomScreenHeight() const {
    const double r = NextRandom(CoreContext::Current().Random);
    return Int(RenderContext::Current().Device.ScreenHeight * r);
}

std::int32_t Lib::GetRandom255() const {
    // The factor is 256 so that 255 can come up as well: a draw of 0.999 gives 255.7, cut to 255.
    return Int(NextRandom(CoreContext::Current().Random) * 256.0);
}

PylRGB Lib::GetRandomRGB() const {
    plat::Random& random = CoreContext::Current().Random;
    const auto free = [&random] { return static_cast<float>(Int(NextRandom(random) * 256.0)); };
    const auto bright = [&random] { return static_cast<float>(RandomInRange(random, 230, 255)); };
    // Picks the one channel that is drawn from the bright range, so the colour is never dark
    // throughout: a draw of 0.4 gives 1.2, hence 1, green.
    const std::int32_t channel = Int(NextRandom(random) * 3.0);
    PylRGB colour;
    // The draws happen in channel order: red, green, blue.
    colour.Red = channel == 0 ? bright() : free();
    colour.Green = channel == 1 ? bright() : free();
    colour.Blue = channel == 2 ? bright() : free();
    return colour;
}

std::int32_t Lib::GetNumber(std::int32_t low, std::int32_t high) const {
    return RandomInRange(CoreContext::Current().Random, low, high);
}

float Lib::GetRandomScreenWidth() const {
    const double r = NextRandom(CoreContext::Current().Random);
    return static_cast<float>(Int(RenderContext::Current().Device.ScreenWidth * r));
}

bool Lib::CollideBoxes(float x1, float y1, float width1, float height1, float x2, float y2, float width2,
                       float height2) const {
    return BoxesOverlap(x1, y1, width1, height1, x2, y2, width2, height2);
}

bool Lib::CollideCircleToBox(float circleX, float circleY, float circleRadius, float boxX, float boxY, float boxWidth,
                             float boxHeight) const {
    // The same test as CircleOverlapsBox, but with the distance rounded to single precision.
    const PylXY nearest = NearestBoxPoint(circleX, circleY, boxX, boxY, boxWidth, boxHeight);
    // Strict, so a circle that only touches the box does not collide, unlike two circles in
    // CollideCircles.
    return GetDistance(circleX, circleY, nearest.X, nearest.Y) < circleRadius;
}

bool Lib::CollideCircles(float x1, float y1, float radius1, float x2, float y2, float radius2) const {
    // Touching counts: radii 3 and 2 at distance 5 collide.
    return radius1 + radius2 >= GetDistance(x1, y1, x2, y2);
}

float Lib::GetAngle(float x1, float y1, float x2, float y2) const {
    return static_cast<float>(AngleBetweenPoints(CoreContext::Current().Math, x1, y1, x2, y2));
}

PylXY Lib::GetDirection(float angle, float velocity) const {
    return DirectionStep(CoreContext::Current().Math, angle, velocity);
}

float Lib::GetDistance(float x1, float y1, float x2, float y2) const {
    return ToSingle(PointDistance(x1, y1, x2, y2));
}

void Lib::Delay(std::int32_t delayMs) const {
    WaitMilliseconds(delayMs);
}

// Fills the whole history with the period of the expected frame rate, so that Delta has a
// plausible basis before real frames are measured: 60 gives 17 ms in each slot. Delta itself is
// not changed here, and a rate of 0 or less leaves the history alone.
void Lib::InitDelta(std::int32_t fps) const {
    if (fps <= 0) return;
    FrameTiming& timing = RenderContext::Current().Timing;
    const std::int32_t period = Round(1000.0 / fps);
    for (int slot = 1; slot <= kFrameHistorySlots; ++slot) timing.FrameTimeHistory[slot] = period;
}

void Lib::RandomizeSeed(std::int32_t seedValue) const {
    plat::Random& random = CoreContext::Current().Random;
    // Replaces the generator shared by the whole engine. Zero asks for a seed from the clock;
    // another value repeats the same sequence each time.
    random = seedValue == 0 ? plat::Random::FromClock() : plat::Random(static_cast<std::uint32_t>(seedValue));
}

// Stops at the limit and, unlike VarAddPong, leaves the step as it is.
void Lib::VarAddLimit(float& var, float value, float min, float max, bool withDelta) const {
    var = Stepped(RenderContext::Current().Timing, var, value, withDelta);
    if (var < min) {
        var = min;
    } else if (var > max) {
        var = max;
    }
}

std::int32_t Lib::GetARGBColor(std::int16_t alpha, std::int16_t r, std::int16_t g, std::int16_t b) const {
    // Keeps the low byte instead of clamping as TextColor does: 256 becomes 0 and -1 becomes 255.
    const auto byte = [](std::int16_t component) { return static_cast<std::uint32_t>(component) & 0xFFU; };
    // The colour is returned as a signed number, so an alpha of 128 or more makes it negative:
    // opaque red, 0xFFFF0000, is -65536.
    return static_cast<std::int32_t>((byte(alpha) << 24U) | (byte(r) << 16U) | (byte(g) << 8U) | byte(b));
}

std::int32_t Lib::GetScreenWidth() const {
    return RenderContext::Current().Device.ScreenWidth;
}
std::int32_t Lib::GetScreenDepth() const {
    return RenderContext::Current().Device.ColorBitDepth;
}
std::int32_t Lib::GetScreenHeight() const {
    return RenderContext::Current().Device.ScreenHeight;
}

std::int32_t Lib::VBTimer() const {
    const plat::DateTime now = plat::LocalNow();
    // Seconds since local midnight: 01:02:03.600 is 3723.6 and gives 3724. The count starts again
    // at midnight, so a difference taken across it is negative.
    return Round(((now.Hour * 60.0 + now.Minute) * 60.0 + now.Second) + now.Millisecond / 1000.0);
}

}  // namespace pyl
