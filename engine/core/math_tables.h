// The angle and direction tables of the engine context, the single-precision circle constants, and the
// direction cell (Rx, Ry) that direction steps and tile probes write.
// Angles are compass degrees: 0 up, 90 right, clockwise on a screen whose y grows downward.
#pragma once

#include <array>
#include <cstdint>

namespace pyl {

inline constexpr float kSinglePi = 3.14159274F;     // the float nearest pi
inline constexpr float kSingleTwoPi = 6.28318548F;  // the float nearest 2 pi
inline constexpr int kAngleTableTop = 720;          // angle tables run 0 to 720
inline constexpr int kSectorTableTop = 360;         // the sector table runs 0 to 360

struct MathTables {
    float Pi = 0.0F;
    float TwoPi = 0.0F;
    // Entry d: the device rotation in radians for an image turned d compass degrees,
    // ((360 - d mod 360) mod 360) / 180 * Pi.
    std::array<float, kAngleTableTop + 1> RadianTable{};
    // Entry d: (90 - d) mod 360, the compass angle as a mathematical angle in degrees.
    std::array<float, kAngleTableTop + 1> CompassTable{};
    // Entry d: the eight-way direction of compass degree d, 0 (up) to 7, clockwise.
    std::array<std::int32_t, kSectorTableTop + 1> SectorTable{};
    // Entry d: d mod 360.
    std::array<std::int32_t, kAngleTableTop + 1> WrapTable{};

    // Checked lookups: an index outside the table gives 0.
    float Radian(std::int32_t degree) const;
    float Compass(std::int32_t degree) const;
    std::int32_t Sector(std::int32_t degree) const;
    std::int32_t Wrap(std::int32_t degree) const;
};

struct DirectionVector {
    float Rx = 0.0F;
    float Ry = 0.0F;
};

// Fill RadianTable and CompassTable, and SectorTable and WrapTable, of `math`. The radian table uses its
// Pi, which the device start-up sets first.
void BuildAngleTables(MathTables& math);
void BuildDirectionTables(MathTables& math);

}  // namespace pyl
