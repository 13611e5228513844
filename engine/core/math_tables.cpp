// Building the angle and direction tables, and their checked lookups.
#include "core/math_tables.h"

#include "pylengine/numeric.h"

namespace pyl {

namespace {

template <class Table>
auto Lookup(const Table& table, std::int32_t index) -> typename Table::value_type {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

float MathTables::Radian(std::int32_t degree) const {
    return Lookup(RadianTable, degree);
}
float MathTables::Compass(std::int32_t degree) const {
    return Lookup(CompassTable, degree);
}
std::int32_t MathTables::Sector(std::int32_t degree) const {
    return Lookup(SectorTable, degree);
}
std::int32_t MathTables::Wrap(std::int32_t degree) const {
    return Lookup(WrapTable, degree);
}

void BuildAngleTables(MathTables& math) {
    // Two whole-degree counters run down from 0 and from 90, jumping from -1 to 359.
    int radianDegree = 0;
    int compassDegree = 90;
    for (int d = 0; d <= kAngleTableTop; ++d) {
        math.RadianTable[d] = ToSingle(radianDegree / 180.0 * static_cast<double>(math.Pi));
        math.CompassTable[d] = static_cast<float>(compassDegree);
        radianDegree = radianDegree == 0 ? 359 : radianDegree - 1;
        compassDegree = compassDegree == 0 ? 359 : compassDegree - 1;
    }
}

void BuildDirectionTables(MathTables& math) {
    // Direction 0 covers 337 to 21 degrees; each following direction 45 degrees clockwise from 22.
    int step = 23;
    int direction = 0;
    for (int d = 0; d < 360; ++d) {
        math.SectorTable[d] = direction;
        if (++step == 45) {
            step = 0;
            direction = (direction + 1) % 8;
        }
    }
    math.SectorTable[kSectorTableTop] = 0;
    for (int d = 0; d <= kAngleTableTop; ++d) math.WrapTable[d] = d % 360;
}

}  // namespace pyl
