// Engine-wide helpers shared by the subsystems: the clock and busy waits, random draws, overlap tests of
// boxes and circles, compass bearings and direction steps, distances, file-name and file-size tests, a
// capped whole-file read, and colour packing. Lib offers public twins of most of them with the same rules.
// Coordinates, sizes, radii and angles are single precision; angles are compass degrees (0 up, clockwise).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/math_tables.h"
#include "pylengine/types.h"
#include "pylplatform/system/random.h"

namespace pyl {

struct CoreContext;

// The millisecond clock (wraps as a signed 32-bit value; compare with plat::TickDiff).
std::int32_t GetTickMs();
// Busy-waits `ms` milliseconds; never sleeps and never pumps window messages.
void WaitMilliseconds(std::int32_t ms);

// r: the next number of the engine's random generator `random`, uniform in [0, 1).
float NextRandom(plat::Random& random);
// True when `percent` >= r * 100 (50 is true when r <= 0.5; 100 and above always; negative never).
bool RollPercent(plat::Random& random, std::int32_t percent);
// floor((high - low + 1) * r) + low: every value from low to high when high >= low.
std::int32_t RandomInRange(plat::Random& random, std::int32_t low, std::int32_t high);

// Pixel boxes covering x to x + w - 1 and y to y + h - 1; boxes that only touch along an edge do not
// overlap.
bool BoxesOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
// r1 + r2 >= the distance of the centres: touching circles overlap.
bool CirclesOverlap(float x1, float y1, float r1, float x2, float y2, float r2);
// The point of the box spanning bx to bx + bw and by to by + bh (edges included) nearest to (px, py).
PylXY NearestBoxPoint(float px, float py, float bx, float by, float bw, float bh);
// True when the box point nearest to the centre lies strictly closer than `radius`.
bool CircleOverlapsBox(float cx, float cy, float radius, float bx, float by, float bw, float bh);
// The distance of two points, unrounded.
double PointDistance(float x1, float y1, float x2, float y2);
// The compass bearing from point 1 to point 2 as a whole number 1 to 360 (up is 360; the same point
// twice gives 360). Uses the tables' Pi, so it needs the math tables built.
std::int32_t AngleBetweenPoints(const MathTables& math, float x1, float y1, float x2, float y2);
// The step of `velocity` along compass angle `angle` (clamped to 0 to 720, rounded to a whole degree).
PylXY DirectionStep(const MathTables& math, float angle, float velocity);
// DirectionStep with the context's tables, written into the context's direction cell (Rx, Ry).
void SetDirectionVector(CoreContext& core, float angle, float velocity);

// The text after the last separator; both "/" and "\" separate.
std::string GetFileNameOnly(std::string_view path);
// True when the path is an ordinary file of at least 2 bytes.
bool FileHasData(const std::string& path);
// The whole file into `text`; false when it cannot be opened or read, or is longer than `maxBytes`, which
// is checked before anything is read (so a huge or sparse file costs nothing).
bool ReadWholeFile(const std::string& path, std::int64_t maxBytes, std::string& text);

// A 32-bit ARGB colour from four components 0 to 255, each rounded halves-to-even (only its low byte
// is kept).
std::int32_t ARGBFromSingles(float a, float r, float g, float b);

}  // namespace pyl
