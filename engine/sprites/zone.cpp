// Zone: the collision zone table of the sprite store, its moves and the first-zone checks.
#include "pylengine/zone.h"

#include "core/helpers.h"
#include "render/render_context.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Store;

namespace {

constexpr std::int32_t kBoxZone = 1;

// Index 0 passes, since the table holds an entry 0, although the checks and MoveAll start at 1.
// The pointer leads into the vector, so it must not be kept across an Init, which refills the
// table.
PylZoneInfo* Entry(SpriteStore& store, std::int32_t index) {
    std::vector<PylZoneInfo>& zones = store.Zones;
    return index >= 0 && static_cast<std::size_t>(index) < zones.size() ? &zones[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// The first enabled zone of 1 to ZoneTotal that `hits` accepts; 0 when none does.
template <class Hits>
std::int32_t FirstZone(const SpriteStore& store, Hits hits) {
    // Bounded by the vector's size as well as by ZoneTotal, so a total larger than the table
    // cannot read past its end.
    for (std::int32_t i = 1; i <= store.ZoneTotal && static_cast<std::size_t>(i) < store.Zones.size(); ++i) {
        const PylZoneInfo& zone = store.Zones[static_cast<std::size_t>(i)];
        if (zone.Enabled && hits(zone)) return i;
    }
    return 0;
}

}  // namespace

// A total above kMaxZoneTotal leaves the existing table untouched, while a negative one counts as
// 0 and empties it.
void Zone::Init(std::int32_t totalZones) {
    if (totalZones > kMaxZoneTotal) return;
    SpriteStore& store = Store();
    const std::int32_t total = totalZones < 0 ? 0 : totalZones;
    // One entry more than the total, because zones are numbered from 1: Init(3) makes entries 0 to
    // 3. Every earlier zone is lost.
    store.Zones.assign(static_cast<std::size_t>(total) + 1, PylZoneInfo{});
    store.ZoneTotal = total;
}

// Enables the zone at once. Radius keeps its old value, which the checks do not read for a box.
void Zone::SetAsBox(std::int32_t index, float xpos, float ypos, float width, float height) {
    PylZoneInfo* zone = Entry(Store(), index);
    if (zone == nullptr) return;
    zone->X = xpos;
    zone->Y = ypos;
    zone->Width = width;
    zone->Height = height;
    zone->Type = kBoxZone;
    zone->Enabled = true;
}

void Zone::SetAsCircle(std::int32_t index, float xpos, float ypos, float radius) {
    PylZoneInfo* zone = Entry(Store(), index);
    if (zone == nullptr) return;
    zone->X = xpos;
    zone->Y = ypos;
    zone->Radius = radius;
    // The checks treat every type other than kBoxZone as a circle.
    zone->Type = 0;
    zone->Enabled = true;
}

bool Zone::Enabled(std::int32_t index) const {
    const PylZoneInfo* zone = Entry(Store(), index);
    return zone != nullptr && zone->Enabled;
}

void Zone::Enabled(std::int32_t index, bool value) {
    PylZoneInfo* zone = Entry(Store(), index);
    if (zone != nullptr) zone->Enabled = value;
}

// 0 is also the type of a circle, so the result alone does not tell a circle from an index outside
// the table.
std::int32_t Zone::GetType(std::int32_t index) const {
    const PylZoneInfo* zone = Entry(Store(), index);
    return zone != nullptr ? zone->Type : 0;
}

PylZoneInfo Zone::GetInfo(std::int32_t index) const {
    const PylZoneInfo* zone = Entry(Store(), index);
    return zone != nullptr ? *zone : PylZoneInfo{};
}

// With withDelta the step is scaled by the current frame's delta; without it the whole step is
// taken on each call. A disabled zone moves too.
void Zone::Move(std::int32_t index, float xDir, float yDir, bool withDelta) {
    PylZoneInfo* zone = Entry(Store(), index);
    if (zone == nullptr) return;
    const float delta = withDelta ? RenderContext::Current().Timing.Delta : 1.0F;
    zone->X += xDir * delta;
    zone->Y += yDir * delta;
}

// Moves disabled zones along with the enabled ones, so they keep their place relative to each
// other; entry 0 stays where it is.
void Zone::MoveAll(float xDir, float yDir, bool withDelta) {
    SpriteStore& store = Store();
    const float delta = withDelta ? RenderContext::Current().Timing.Delta : 1.0F;
    for (std::int32_t i = 1; i <= store.ZoneTotal; ++i) {
        PylZoneInfo* zone = Entry(store, i);
        if (zone == nullptr) continue;
        zone->X += xDir * delta;
        zone->Y += yDir * delta;
    }
}

// Where several zones overlap the box, the lowest index wins.
std::int32_t Zone::CheckBox(float xpos, float ypos, float width, float height) const {
    return FirstZone(Store(), [&](const PylZoneInfo& zone) {
        if (zone.Type == kBoxZone)
            return BoxesOverlap(xpos, ypos, width, height, zone.X, zone.Y, zone.Width, zone.Height);
        // CircleOverlapsBox takes the circle first, so here the zone leads and in CheckCircle the
        // argument does.
        return CircleOverlapsBox(zone.X, zone.Y, zone.Radius, xpos, ypos, width, height);
    });
}

std::int32_t Zone::CheckCircle(float xpos, float ypos, float radius) const {
    return FirstZone(Store(), [&](const PylZoneInfo& zone) {
        if (zone.Type == kBoxZone)
            return CircleOverlapsBox(xpos, ypos, radius, zone.X, zone.Y, zone.Width, zone.Height);
        return CirclesOverlap(xpos, ypos, radius, zone.X, zone.Y, zone.Radius);
    });
}

}  // namespace pyl
