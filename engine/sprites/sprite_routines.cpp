// Shared sprite routines: collision area, centre, direction index, angle table index, bounds, plain movement.
#include "sprites/sprite_routines.h"

#include "core/helpers.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_store.h"

namespace pyl {

// Turns the stored shape into world pixels in two steps: position plus scaled offset first, which
// is already the centre of a circle, then size and origin correction for a box only.
PylCollideArea CollideArea(const SpriteRecord& record, CollideShape shape) {
    // An explicit Box or Circle overrides the record; IsCircle decides only for AsStored.
    const bool circle = shape == CollideShape::Circle || (shape == CollideShape::AsStored && record.IsCircle);
    const SpriteRecord& r = record;
    PylCollideArea area;
    area.Xpos = r.X + r.CollideXOffset * r.XScaled * r.Scaled;
    area.Ypos = r.Y + r.CollideYOffset * r.YScaled * r.Scaled;
    if (circle) {
        area.IsCircle = true;
        area.Radius = r.CollideRadius * r.Scaled;
        return area;
    }
    area.Width = r.CollideWidth * r.XScaled * r.Scaled;
    area.Height = r.CollideHeight * r.YScaled * r.Scaled;
    // The shift uses the frame size, not the collision size, because offsets count from the
    // frame's corner. With X 100, Width 32, Scaled 2, XScaled 1 and no offset, Xpos becomes 100 -
    // 32 = 68.
    if (!r.OriginTopLeft) {
        area.Xpos -= static_cast<float>(r.Width) * r.XScaled * r.Scaled / 2.0F;
        area.Ypos -= static_cast<float>(r.Height) * r.YScaled * r.Scaled / 2.0F;
    }
    return area;
}

bool IsSpriteOverBox(const SpriteStore& store, std::int32_t sprite, float x, float y, float width, float height) {
    const SpriteRecord* record = store.Record(sprite);
    // The null test must stay first, since the other two read the record.
    if (record == nullptr || record->Enabled == 0 || !record->CollideEnabled) return false;
    const PylCollideArea area = CollideArea(*record);
    if (area.IsCircle) return CircleOverlapsBox(area.Xpos, area.Ypos, area.Radius, x, y, width, height);
    return BoxesOverlap(area.Xpos, area.Ypos, area.Width, area.Height, x, y, width, height);
}

PylXY SpriteCentre(const SpriteRecord& record) {
    if (!record.OriginTopLeft) return {record.X, record.Y};
    // Dividing by 2.0 keeps the half pixel of an odd size: X 10 and Width 5 give 12.5.
    return {ToSingle(record.X + record.Width / 2.0), ToSingle(record.Y + record.Height / 2.0)};
}

void StoreBounds(SpriteRecord& record, const MoveBounds& bounds) {
    record.XMin = bounds.XMin;
    record.YMin = bounds.YMin;
    record.XMax = bounds.XMax;
    record.YMax = bounds.YMax;
}

void SetMoveEngine(SpriteRecord& record, const PlainMove& move) {
    record.XDir = move.XDir;
    record.YDir = move.YDir;
    StoreBounds(record, move.Bounds);
    record.Length = move.Length;
    record.EngineType = 1;
    // Reads XDir and YDir back from the record, so it must follow their stores. A velocity of (0,
    // -1) gives 0, up.
    record.MoveDirection = GetMoveDirectionIndex(record);
}

}  // namespace pyl
