// Splines inside the sprite layer: the reader of the spline file, the placing of a table segment on a
// sprite, and the per-frame step of a sprite running along its segments.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sprites/sprite_pass.h"
#include "sprites/sprite_store.h"

namespace pyl {

struct DeviceSettings;

using SplineSegment = SpriteContext::SplineSegment;

// How reading a spline file ended.
enum class SplineFileResult {
    Loaded,
    Malformed,        // a value that is not a number, or the file ends early
    BadCount,         // a segment count that is negative or not a whole number
    CountBeyondFile,  // more segments announced than the rest of the file can hold
};

// Reads the text of a spline file: the segment count N, then eight numbers per segment (start, first bend,
// stop, second bend, X before Y), each stored as its floor. On success `table` becomes segments 0 to N with
// segment 0 zero; on any failure it is left as it was. Anything after the N-th segment is not read.
SplineFileResult ReadSplineFile(std::string_view text, std::vector<SplineSegment>& table);

// Puts table segment SplineIndex on the sprite: each X negated when SplineXNegate, then moved by OffsetX
// (or mirrored on the screen width first when SplineMirror), each Y moved by OffsetY (or flipped on the
// screen height first when SplineFlip), into the spline control points; X, Y become the placed start.
// The screen size is the display's; the table is not changed; a segment outside it counts as all zero.
void LoadSplineSegment(const std::vector<SplineSegment>& table, const DeviceSettings& display, SpriteRecord& record);

// The per-frame step of behaviour code 41.
StepOutcome StepSpline(std::int32_t sprite, SpriteRecord& record, float delta);

}  // namespace pyl
