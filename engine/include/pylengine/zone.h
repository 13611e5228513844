// Collision zones: a numbered table of boxes and circles in world pixels that boxes and circles are tested
// against, with the same overlap rules as the sprite collision shapes.
// Its members act on the zone table of the calling thread's engine context, shared by every Zone object of
// that engine. Zones are numbered 1 to the total of the last Init; entry 0 exists and may be written but is
// never checked or moved by MoveAll. A zone number outside the table ignores a write and reads 0 (false, an
// all-zero entry); before the first Init there is no table.
#pragma once

#include <cstdint>

#include "pylengine/export.h"

namespace pyl {

// The most zones a table may hold.
inline constexpr std::int32_t kMaxZoneTotal = 1 << 20;

// One zone: a box (Type 1; X, Y its top-left corner, Width, Height) or a circle (Type 0; X, Y its centre,
// Radius). The fields of the other kind are kept but not tested.
struct PylZoneInfo {
    float X = 0.0F;
    float Y = 0.0F;
    float Width = 0.0F;
    float Height = 0.0F;
    float Radius = 0.0F;
    bool Enabled = false;
    std::int32_t Type = 0;
};

class PYL_API Zone {
public:
    // Replaces the table by zones 0 to totalZones, all zero (disabled circles of radius 0 at 0, 0). A total
    // below 0 leaves only entry 0; one above kMaxZoneTotal is refused and the table stays as it was.
    void Init(std::int32_t totalZones);
    // Stores the box and enables the zone; its radius stays.
    void SetAsBox(std::int32_t index, float xpos, float ypos, float width, float height);
    // Stores the circle and enables the zone; its box size stays.
    void SetAsCircle(std::int32_t index, float xpos, float ypos, float radius);
    [[nodiscard]] bool Enabled(std::int32_t index) const;
    void Enabled(std::int32_t index, bool value);
    // 1 box, 0 circle (also for a zone never set).
    [[nodiscard]] std::int32_t GetType(std::int32_t index) const;
    [[nodiscard]] PylZoneInfo GetInfo(std::int32_t index) const;
    // X += xDir, Y += yDir, each times Delta first when `withDelta`.
    void Move(std::int32_t index, float xDir, float yDir, bool withDelta = false);
    // Move for every zone 1 to the total, enabled or not.
    void MoveAll(float xDir, float yDir, bool withDelta = false);
    // The first enabled zone (lowest number) that overlaps the given box or circle; 0 when none does.
    [[nodiscard]] std::int32_t CheckBox(float xpos, float ypos, float width, float height) const;
    [[nodiscard]] std::int32_t CheckCircle(float xpos, float ypos, float radius) const;
};

}  // namespace pyl
