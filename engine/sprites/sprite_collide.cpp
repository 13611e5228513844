// SpriteCollide: the collision shapes of the sprite records and the range checks between them. Every area
// comes from CollideArea, the rule the mouse and the tile map use as well.
#include "pylengine/sprite_collide.h"

#include <algorithm>

#include "core/helpers.h"
#include "pylengine/lib.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Store;

namespace {

// How a range check takes the two shapes and pairs them.
enum class Pairing { AsStored, Boxes, Circles, RotatedBoxes, RotatedBoxesAndCircles };

// The null test comes first, so callers can hand over the result of a record lookup unchecked. A
// sprite takes part only while both its own Enabled and its CollideEnabled are set.
bool TakesPart(const SpriteRecord* record) {
    return record != nullptr && record->Enabled != 0 && record->CollideEnabled;
}

// Turns the pairing into the shape asked of CollideArea for both sprites. The rotated pairings
// differ only here: RotatedBoxes forces boxes, while RotatedBoxesAndCircles keeps what each record
// stores.
CollideShape ShapeFor(Pairing pairing) {
    switch (pairing) {
        case Pairing::Boxes:
        case Pairing::RotatedBoxes:
            return CollideShape::Box;
        case Pairing::Circles:
            return CollideShape::Circle;
        case Pairing::AsStored:
        case Pairing::RotatedBoxesAndCircles:
            break;
    }
    return CollideShape::AsStored;
}

// The sprite's rotation as the whole compass degree the rotated tests turn a box by.
float WholeDegree(const SpriteRecord& record) {
    return static_cast<float>(AngleTableIndex(Int(record.Rotate)));
}

// Chooses the test by the two IsCircle flags; rotation plays no part.
bool PlainPair(const PylCollideArea& a, const PylCollideArea& b) {
    if (a.IsCircle && b.IsCircle) return CirclesOverlap(a.Xpos, a.Ypos, a.Radius, b.Xpos, b.Ypos, b.Radius);
    if (a.IsCircle) return CircleOverlapsBox(a.Xpos, a.Ypos, a.Radius, b.Xpos, b.Ypos, b.Width, b.Height);
    // CircleOverlapsBox takes the circle first, so the two areas change places here.
    if (b.IsCircle) return CircleOverlapsBox(b.Xpos, b.Ypos, b.Radius, a.Xpos, a.Ypos, a.Width, a.Height);
    return BoxesOverlap(a.Xpos, a.Ypos, a.Width, a.Height, b.Xpos, b.Ypos, b.Width, b.Height);
}

// Same four cases as PlainPair, with boxes turned by their angles. A circle looks the same at
// every angle, so its rotation is never passed on.
bool RotatedPair(const PylCollideArea& a, float rotateA, const PylCollideArea& b, float rotateB) {
    const Lib lib;
    if (a.IsCircle && b.IsCircle) return CirclesOverlap(a.Xpos, a.Ypos, a.Radius, b.Xpos, b.Ypos, b.Radius);
    // Here b is the box, so rotateB is the angle that counts; in the mirrored case below it is
    // rotateA.
    if (a.IsCircle)
        return lib.CollideRotatedBoxToCircle(b.Xpos, b.Ypos, b.Width, b.Height, rotateB, a.Xpos, a.Ypos, a.Radius);
    if (b.IsCircle)
        return lib.CollideRotatedBoxToCircle(a.Xpos, a.Ypos, a.Width, a.Height, rotateA, b.Xpos, b.Ypos, b.Radius);
    return lib.CollideRotatedBoxes(a.Xpos, a.Ypos, a.Width, a.Height, rotateA, b.Xpos, b.Ypos, b.Width, b.Height,
                                   rotateB);
}

// Both callers' records must already have passed TakesPart, since nothing here looks at the
// enabled flags.
bool Overlap(Pairing pairing, const SpriteRecord& one, const SpriteRecord& two) {
    const CollideShape shape = ShapeFor(pairing);
    const PylCollideArea a = CollideArea(one, shape);
    const PylCollideArea b = CollideArea(two, shape);
    if (pairing == Pairing::RotatedBoxes || pairing == Pairing::RotatedBoxesAndCircles) {
        return RotatedPair(a, WholeDegree(one), b, WholeDegree(two));
    }
    return PlainPair(a, b);
}

// The range walk of every check. With `marks` (the array variants) each number of the range that lies in
// the array is cleared, then set for a hit, and the walk goes on; without, the first hit is the answer.
// Returns the first sprite hit, 0 when none.
std::int32_t CheckRange(const SpriteStore& store, Pairing pairing, std::int32_t sprite, std::int32_t startSprite,
                        std::int32_t endSprite, std::span<std::uint8_t>* marks) {
    const SpriteRecord* self = store.Record(sprite);
    // This return comes before the walk, so when the checking sprite takes no part the array keeps
    // its old contents and is not cleared.
    if (!TakesPart(self)) return 0;
    // Numbers below 0, and above both the store and the array, can neither be marked nor hit.
    const std::int64_t arrayTop = marks != nullptr ? static_cast<std::int64_t>(marks->size()) - 1 : 0;
    // The walk counts in 64 bits so that stepping past an end of 2147483647 cannot overflow. An
    // empty array makes arrayTop -1, so no number counts as inside it.
    const std::int64_t first = std::max<std::int64_t>(startSprite, 0);
    // With SpriteTotal 200, an array of 101 elements and a range of -3 to 500, the walk runs from
    // 0 to 200: 0 to 100 can be marked, 101 to 200 are only tested. A start above the end gives no
    // steps and the result 0.
    const std::int64_t last = std::min<std::int64_t>(endSprite, std::max<std::int64_t>(store.SpriteTotal, arrayTop));
    std::int32_t firstHit = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        const auto number = static_cast<std::int32_t>(i);
        const bool inArray = marks != nullptr && i <= arrayTop;
        // Cleared before the tests below, so the sprite's own number and sprites that take no part
        // end as 0. Elements outside the range are not touched.
        if (inArray) (*marks)[static_cast<std::size_t>(i)] = 0;
        const SpriteRecord* other = store.Record(number);
        // TakesPart must stand before Overlap, because it rules out the null record that is
        // dereferenced there.
        if (number == sprite || !TakesPart(other) || !Overlap(pairing, *self, *other)) continue;
        if (marks == nullptr) return number;
        // A hit beyond the array is dropped entirely: it is neither marked nor counted in the
        // result.
        if (!inArray) continue;
        (*marks)[static_cast<std::size_t>(i)] = 1;
        // The walk goes upward, so the lowest marked number is kept.
        if (firstHit == 0) firstHit = number;
    }
    return firstHit;
}

// Without an array the walk ends at the first overlap, which makes the answer the lowest number
// hit.
std::int32_t FirstHit(const SpriteStore& store, Pairing pairing, std::int32_t sprite, std::int32_t startSprite,
                      std::int32_t endSprite) {
    return CheckRange(store, pairing, sprite, startSprite, endSprite, nullptr);
}

// The span is a local copy, but its elements are the caller's, so the marks reach the caller's
// array. CheckRange uses the pointer only during the call.
bool MarkHits(const SpriteStore& store, Pairing pairing, std::int32_t sprite, std::int32_t startSprite,
              std::int32_t endSprite, std::span<std::uint8_t> collideArray) {
    return CheckRange(store, pairing, sprite, startSprite, endSprite, &collideArray) != 0;
}

}  // namespace

// An unknown sprite is ignored. The radius of an earlier circle stays in the record.
void SpriteCollide::SetAsBox(std::int32_t sprite, float xOffset, float yOffset, float width, float height) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->CollideXOffset = xOffset;
    record->CollideYOffset = yOffset;
    record->CollideWidth = width;
    record->CollideHeight = height;
    record->IsCircle = false;
    // Setting a shape also switches collision on, even after Enabled was set to false.
    record->CollideEnabled = true;
}

// Counterpart of SetAsBox; the stored box width and height are left as they were.
void SpriteCollide::SetAsCircle(std::int32_t sprite, float radius, float xOffset, float yOffset) {
    SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return;
    record->CollideRadius = radius;
    record->CollideXOffset = xOffset;
    record->CollideYOffset = yOffset;
    record->IsCircle = true;
    record->CollideEnabled = true;
}

bool SpriteCollide::Enabled(std::int32_t sprite) const {
    return sprite_fields::Read(sprite, &SpriteRecord::CollideEnabled);
}

// Passes on only the flag, so collision can be switched off and on again without setting the shape
// anew.
void SpriteCollide::Enabled(std::int32_t sprite, bool value) {
    sprite_fields::Write(sprite, &SpriteRecord::CollideEnabled, value);
}

// Does not ask whether the sprite takes part, so a switched-off sprite still gives its area. An
// unknown one gives a default area.
PylCollideArea SpriteCollide::GetArea(std::int32_t sprite) const {
    const SpriteRecord* record = Store().Record(sprite);
    return record != nullptr ? CollideArea(*record) : PylCollideArea{};
}

bool SpriteCollide::IsOverBox(std::int32_t sprite, float xpos, float ypos, float width, float height) const {
    return IsSpriteOverBox(Store(), sprite, xpos, ypos, width, height);
}

// Uses the stored shape, unrotated, and answers false for a sprite that takes no part.
bool SpriteCollide::IsOverCircle(std::int32_t sprite, float xpos, float ypos, float radius) const {
    const SpriteRecord* record = Store().Record(sprite);
    if (!TakesPart(record)) return false;
    const PylCollideArea area = CollideArea(*record);
    if (area.IsCircle) return CirclesOverlap(area.Xpos, area.Ypos, area.Radius, xpos, ypos, radius);
    return CircleOverlapsBox(xpos, ypos, radius, area.Xpos, area.Ypos, area.Width, area.Height);
}

std::int32_t SpriteCollide::Check(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite) const {
    return FirstHit(Store(), Pairing::AsStored, sprite, startSprite, endSprite);
}

// Elements are indexed by sprite number, so a range of 1 to 10 needs 11 elements to be covered
// fully.
bool SpriteCollide::CheckArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                               std::span<std::uint8_t> collideArray) const {
    return MarkHits(Store(), Pairing::AsStored, sprite, startSprite, endSprite, collideArray);
}

std::int32_t SpriteCollide::CheckBoxes(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite) const {
    return FirstHit(Store(), Pairing::Boxes, sprite, startSprite, endSprite);
}

bool SpriteCollide::CheckBoxesArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                    std::span<std::uint8_t> collideArray) const {
    return MarkHits(Store(), Pairing::Boxes, sprite, startSprite, endSprite, collideArray);
}

std::int32_t SpriteCollide::CheckCircles(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite) const {
    return FirstHit(Store(), Pairing::Circles, sprite, startSprite, endSprite);
}

bool SpriteCollide::CheckCirclesArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                      std::span<std::uint8_t> collideArray) const {
    return MarkHits(Store(), Pairing::Circles, sprite, startSprite, endSprite, collideArray);
}

// Each box is turned by its sprite's rotation in whole degrees, not by the exact value.
std::int32_t SpriteCollide::CheckRotatedBoxes(std::int32_t sprite, std::int32_t startSprite,
                                              std::int32_t endSprite) const {
    return FirstHit(Store(), Pairing::RotatedBoxes, sprite, startSprite, endSprite);
}

bool SpriteCollide::CheckRotatedBoxesArray(std::int32_t sprite, std::int32_t startSprite, std::int32_t endSprite,
                                           std::span<std::uint8_t> collideArray) const {
    return MarkHits(Store(), Pairing::RotatedBoxes, sprite, startSprite, endSprite, collideArray);
}

std::int32_t SpriteCollide::CheckRotatedBoxesAndCircles(std::int32_t sprite, std::int32_t startSprite,
                                                        std::int32_t endSprite) const {
    return FirstHit(Store(), Pairing::RotatedBoxesAndCircles, sprite, startSprite, endSprite);
}

// True when at least one element was set; a hit whose number lies past the end of the array leaves
// the result false.
bool SpriteCollide::CheckRotatedBoxesAndCirclesArray(std::int32_t sprite, std::int32_t startSprite,
                                                     std::int32_t endSprite,
                                                     std::span<std::uint8_t> collideArray) const {
    return MarkHits(Store(), Pairing::RotatedBoxesAndCircles, sprite, startSprite, endSprite, collideArray);
}

}  // namespace pyl
