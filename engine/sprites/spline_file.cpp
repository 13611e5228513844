// The spline file reader: a run of numbers separated by commas or line breaks, the segment count and then
// eight coordinates per segment. The file is distrusted: the count is checked against what the rest of the
// file can hold before anything is allocated, and the table changes only when every segment was read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "sprites/number_list.h"
#include "sprites/spline.h"

namespace pyl {

namespace {

constexpr std::int64_t kValuesPerSegment = 8;

// The next coordinate as the floor of its single-precision value; false for anything a float cannot hold.
bool ReadCoordinate(NumberListReader& reader, float& value) {
    double number = 0.0;
    if (!reader.Read(number)) return false;
    const auto single = static_cast<float>(number);
    if (!std::isfinite(single)) return false;
    value = std::floor(single);
    return true;
}

bool ReadSegment(NumberListReader& reader, SplineSegment& segment) {
    for (float* value : {&segment.StartX, &segment.StartY, &segment.Bend1X, &segment.Bend1Y, &segment.StopX,
                         &segment.StopY, &segment.Bend2X, &segment.Bend2Y}) {
        if (!ReadCoordinate(reader, *value)) return false;
    }
    return true;
}

}  // namespace

SplineFileResult ReadSplineFile(std::string_view text, std::vector<SplineSegment>& table) {
    NumberListReader reader(text);
    std::int32_t segments = 0;
    switch (reader.ReadCount(segments)) {
        case NumberListReader::Count::NotANumber:
            return SplineFileResult::Malformed;
        case NumberListReader::Count::NotACount:
            return SplineFileResult::BadCount;
        case NumberListReader::Count::Read:
            break;
    }
    // Each value takes a character and, but for the last, a separator: a count the rest of the file cannot
    // hold is refused before the table is sized for it.
    if (segments > 0 && static_cast<std::int64_t>(reader.Remaining()) < 2 * kValuesPerSegment * segments - 1) {
        return SplineFileResult::CountBeyondFile;
    }
    std::vector<SplineSegment> loaded(static_cast<std::size_t>(segments) + 1);
    for (std::size_t i = 1; i < loaded.size(); ++i) {
        if (!ReadSegment(reader, loaded[i])) return SplineFileResult::Malformed;
    }
    table = std::move(loaded);
    return SplineFileResult::Loaded;
}

}  // namespace pyl
