// Sprite: counting and searching sprites over the store or a range of sprite numbers (free sprites, random
// ones that are on, the furthest), the bearing and distance between two sprites and a sprite's image. Sprite numbers of
// a range that lie outside the store read as sprites that are off.
#include <algorithm>

#include "core/core_context.h"
#include "core/helpers.h"
#include "pylengine/sprite.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_routines.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Store;

namespace {

bool IsOn(const SpriteRecord& record) {
    return record.Enabled != 0;
}

bool IsOnOrDelaying(const SpriteRecord& record, bool withEngineDelay) {
    // An off sprite whose delay is still running counts when the caller asks for it, since it is
    // waiting to come on.
    return record.Enabled != 0 || (withEngineDelay && record.Delay > 0);
}

// Calls `visit` for each sprite of startSprite to endSprite that lies in the store, in ascending order,
// until it returns false.
template <class Visit>
void ForEachInRange(std::int32_t startSprite, std::int32_t endSprite, Visit visit) {
    const SpriteStore& store = Store();
    // Clamping drops numbers outside the store: -5 to 10 in a store of 8 visits 1 to 8. A reversed
    // range visits nothing.
    const std::int32_t first = std::max(startSprite, 1);
    const std::int32_t last = std::min(endSprite, store.SpriteTotal);
    for (std::int32_t i = first; i <= last; ++i) {
        if (!visit(i, store.SpriteRecords[static_cast<std::size_t>(i)])) return;
    }
}

// The sprite of the range that is on and lies strictly `beyond` every earlier one that is on.
template <class Beyond>
std::int32_t Furthest(std::int32_t startSprite, std::int32_t endSprite, Beyond beyond) {
    std::int32_t best = 0;
    const SpriteRecord* bestRecord = nullptr;
    ForEachInRange(startSprite, endSprite, [&](std::int32_t i, const SpriteRecord& record) {
        // The first sprite that is on is taken without a comparison. Later ones must be strictly
        // further, so the lowest number wins a tie, and 0 means that none was on.
        if (IsOn(record) && (bestRecord == nullptr || beyond(record, *bestRecord))) {
            best = i;
            bestRecord = &record;
        }
        return true;
    });
    return best;
}

// A negative identifier matches any value.
bool MatchesIDs(const SpriteRecord& record, std::int32_t withID1, std::int32_t withID2) {
    // Both conditions must hold, and 0 is an ordinary identifier: -1 and 0 accept any ID1 but
    // require ID2 to be 0.
    return (withID1 < 0 || record.ID1 == withID1) && (withID2 < 0 || record.ID2 == withID2);
}

template <class Match>
std::int32_t CountOn(Match match) {
    std::int32_t count = 0;
    ForEachInRange(1, Store().SpriteTotal, [&](std::int32_t, const SpriteRecord& record) {
        // The filter is asked only about sprites that are on, so callers pass just their extra
        // condition.
        if (IsOn(record) && match(record)) ++count;
        return true;
    });
    return count;
}

}  // namespace

std::int32_t Sprite::GetInitializedTotal() const {
    return Store().SpriteTotal;
}

std::int32_t Sprite::GetHowManyOn() const {
    return CountOn([](const SpriteRecord&) { return true; });
}

std::int32_t Sprite::GetHowManyOnWithID1(std::int32_t id) const {
    // The comparison is exact, with no wildcard: -1 counts sprites whose ID1 is -1, unlike in the
    // Get1 searches.
    return CountOn([id](const SpriteRecord& record) { return record.ID1 == id; });
}

std::int32_t Sprite::GetHowManyOnWithID2(std::int32_t id) const {
    return CountOn([id](const SpriteRecord& record) { return record.ID2 == id; });
}

std::int32_t Sprite::GetHowManyOfTheseOn(std::int32_t startSprite, std::int32_t endSprite, bool withEngineDelay) const {
    std::int32_t count = 0;
    ForEachInRange(startSprite, endSprite, [&](std::int32_t, const SpriteRecord& record) {
        if (IsOnOrDelaying(record, withEngineDelay)) ++count;
        return true;
    });
    return count;
}

bool Sprite::IsAnyOfTheseOn(std::int32_t startSprite, std::int32_t endSprite, bool withEngineDelay) const {
    bool any = false;
    ForEachInRange(startSprite, endSprite, [&](std::int32_t, const SpriteRecord& record) {
        // Overwriting is enough because the visit stops at the first hit, so the last value stored
        // is the answer. An empty range leaves it false.
        any = IsOnOrDelaying(record, withEngineDelay);
        return !any;
    });
    return any;
}

bool Sprite::IsAllOfTheseOn(std::int32_t startSprite, std::int32_t endSprite, bool withEngineDelay) const {
    // An empty range holds no sprite that is off, so it passes. This must come before the bounds
    // test, which could otherwise reject it.
    if (startSprite > endSprite) return true;
    // The visit would silently skip numbers outside the store, so they are refused here: 1 to 10
    // in a store of 8 is false even with all 8 on.
    if (startSprite < 1 || endSprite > Store().SpriteTotal) return false;
    bool all = true;
    ForEachInRange(startSprite, endSprite, [&](std::int32_t, const SpriteRecord& record) {
        all = IsOnOrDelaying(record, withEngineDelay);
        return all;
    });
    return all;
}

// Compares the stored X positions; width, scale and origin play no part, so a wide sprite reaching
// further right can lose.
std::int32_t Sprite::GetRightMost(std::int32_t startSprite, std::int32_t endSprite) const {
    return Furthest(startSprite, endSprite, [](const SpriteRecord& a, const SpriteRecord& b) { return a.X > b.X; });
}

std::int32_t Sprite::GetLeftMost(std::int32_t startSprite, std::int32_t endSprite) const {
    return Furthest(startSprite, endSprite, [](const SpriteRecord& a, const SpriteRecord& b) { return a.X < b.X; });
}

std::int32_t Sprite::GetBottomMost(std::int32_t startSprite, std::int32_t endSprite) const {
    return Furthest(startSprite, endSprite, [](const SpriteRecord& a, const SpriteRecord& b) { return a.Y > b.Y; });
}

// Y grows downward, so the topmost sprite has the smallest Y.
std::int32_t Sprite::GetTopMost(std::int32_t startSprite, std::int32_t endSprite) const {
    return Furthest(startSprite, endSprite, [](const SpriteRecord& a, const SpriteRecord& b) { return a.Y < b.Y; });
}

std::int32_t Sprite::Get1AvailableRange(std::int32_t startSprite, std::int32_t endSprite, std::int32_t withID1,
                                        std::int32_t withID2) const {
    std::int32_t found = 0;
    ForEachInRange(startSprite, endSprite, [&](std::int32_t i, const SpriteRecord& record) {
        // A sprite with a pending delay is off but already in use, so it is not free. The lowest
        // match wins. Nothing is reserved: a second call before the sprite is activated returns
        // the same number.
        if (record.Enabled == 0 && record.Delay == 0 && MatchesIDs(record, withID1, withID2)) found = i;
        return found == 0;
    });
    return found;
}

std::int32_t Sprite::Get1Available(std::int32_t withID1, std::int32_t withID2) const {
    return Get1AvailableRange(1, Store().SpriteTotal, withID1, withID2);
}

std::int32_t Sprite::Get1OnRandomRange(std::int32_t startSprite, std::int32_t endSprite, std::int32_t withID1,
                                       std::int32_t withID2) const {
    if (startSprite > endSprite) return 0;
    // One number is drawn, with no second try: if 3 of 10 sprites are on, the result is 0 unless
    // one of those 3 comes up. Numbers outside the store take part in the draw and also give 0.
    const std::int32_t drawn = RandomInRange(CoreContext::Current().Random, startSprite, endSprite);
    const SpriteRecord* record = Store().Record(drawn);
    return record != nullptr && record->Enabled > 0 && MatchesIDs(*record, withID1, withID2) ? drawn : 0;
}

float Sprite::GetDistanceBetweenSprites(std::int32_t sprite1, std::int32_t sprite2) const {
    const SpriteRecord* record1 = Store().Record(sprite1);
    const SpriteRecord* record2 = Store().Record(sprite2);
    // A missing sprite gives the same 0 as two coinciding centres, so a caller that tests for
    // nearness must check the records first, as PullTowards does.
    if (record1 == nullptr || record2 == nullptr) return 0.0F;
    const PylXY one = SpriteCentre(*record1);
    const PylXY two = SpriteCentre(*record2);
    return static_cast<float>(PointDistance(one.X, one.Y, two.X, two.Y));
}

PylSpriteImageRect Sprite::GetImageRect(std::int32_t sprite) const {
    const SpriteRecord* record = Store().Record(sprite);
    if (record == nullptr) return {};
    // These are the stored fields; XFrame and YFrame are not applied, so for another grid frame
    // this is not the rectangle drawn.
    return {record->Texture, record->SrcX, record->SrcY, record->Width, record->Height};
}

float Sprite::GetAngleBetweenSprites(std::int32_t sprite1, std::int32_t sprite2) const {
    const SpriteRecord* record1 = Store().Record(sprite1);
    const SpriteRecord* record2 = Store().Record(sprite2);
    if (record1 == nullptr || record2 == nullptr) return 0.0F;
    // The bearing runs from the first sprite to the second, so the argument order matters:
    // PullTowards passes the pulled sprite first to get a step toward its target.
    const PylXY from = SpriteCentre(*record1);
    const PylXY to = SpriteCentre(*record2);
    return static_cast<float>(AngleBetweenPoints(CoreContext::Current().Math, from.X, from.Y, to.X, to.Y));
}

}  // namespace pyl
