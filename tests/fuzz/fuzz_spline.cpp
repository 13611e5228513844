// Fuzz target of the spline file reader: any bytes either load into a table of segments 0 to N with
// segment 0 zero and every coordinate a whole finite number, or are refused with the table before them left
// as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sprites/spline.h"

namespace {

bool IsWhole(float value) {
    return std::isfinite(value) && std::floor(value) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<pyl::SplineSegment> before{{}, {1, 2, 3, 4, 5, 6, 7, 8}, {-9, 0, 0, 0, 0, 0, 0, 9}};
    std::vector<pyl::SplineSegment> table = before;
    if (pyl::ReadSplineFile(text, table) != pyl::SplineFileResult::Loaded) {
        if (table != before) std::abort();
        return 0;
    }
    if (table.empty() || table[0] != pyl::SplineSegment{}) std::abort();
    // Every segment takes at least eight values of a character each.
    if (table.size() - 1 > size / 8) std::abort();
    for (const pyl::SplineSegment& s : table) {
        for (const float v : {s.StartX, s.StartY, s.Bend1X, s.Bend1Y, s.StopX, s.StopY, s.Bend2X, s.Bend2Y}) {
            if (!IsWhole(v)) std::abort();
        }
    }
    return 0;
}
