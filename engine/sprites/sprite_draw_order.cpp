// Sprite: the draw order. Moving one sprite to a draw value, the incremental sort by a key that a program
// can spread over frames, and the full sort by scale.
#include <utility>

#include "pylengine/sprite.h"
#include "sprites/sprite_fields.h"
#include "sprites/sprite_store.h"

namespace pyl {

using sprite_fields::Read;
using sprite_fields::Store;

namespace {

constexpr std::int32_t kSortMethods = 8;  // keys 0 to 7

// True when `a` drawn before `b` is strictly out of order for the key, so equal keys never swap.
bool OutOfOrder(std::int32_t sortMethod, const SpriteRecord& a, const SpriteRecord& b) {
    switch (sortMethod) {
        case 0:
            return static_cast<double>(a.Y) + a.Height > static_cast<double>(b.Y) + b.Height;
        case 1:
            return a.Y > b.Y;
        case 2:
            return a.Y < b.Y;
        case 3:
            return a.X > b.X;
        case 4:
            return a.X < b.X;
        case 5:
            return a.ID1 > b.ID1;
        case 6:
            return a.Scaled > b.Scaled;
        default:
            return a.Scaled < b.Scaled;
    }
}

// Compares the entries at positions `position` - 1 and `position` and swaps them when out of order.
bool SortStep(SpriteStore& store, std::int32_t sortMethod, std::int32_t position) {
    std::int32_t& a = store.DrawOrderList[static_cast<std::size_t>(position - 1)];
    std::int32_t& b = store.DrawOrderList[static_cast<std::size_t>(position)];
    if (!OutOfOrder(sortMethod, store.SpriteRecords[static_cast<std::size_t>(a)],
                    store.SpriteRecords[static_cast<std::size_t>(b)])) {
        return false;
    }
    std::swap(a, b);
    return true;
}

}  // namespace

std::int32_t Sprite::Zorder(std::int32_t sprite) const {
    return Read(sprite, &SpriteRecord::Zorder);
}

void Sprite::Zorder(std::int32_t sprite, std::int32_t value) {
    SpriteStore& store = Store();
    const std::int32_t total = store.SpriteTotal;
    if (!store.IsSprite(sprite) || value < 1 || value > total) return;
    const std::int32_t target = total - value + 1;
    std::int32_t position = 1;
    while (position <= total && store.DrawOrderList[static_cast<std::size_t>(position)] != sprite) ++position;
    if (position > total || position == target) return;

    const std::int32_t step = position < target ? 1 : -1;
    while (position != target) {
        const std::int32_t moved = store.DrawOrderList[static_cast<std::size_t>(position + step)];
        store.DrawOrderList[static_cast<std::size_t>(position)] = moved;
        store.SpriteRecords[static_cast<std::size_t>(moved)].Zorder = total - position + 1;
        position += step;
    }
    store.DrawOrderList[static_cast<std::size_t>(target)] = sprite;
    store.SpriteRecords[static_cast<std::size_t>(sprite)].Zorder = value;
}

void Sprite::Sort(std::int32_t sortMethod, std::int32_t howManySorts) {
    SpriteStore& store = Store();
    if (sortMethod < 0 || sortMethod >= kSortMethods || howManySorts < 1 || store.SpriteTotal < 2) return;
    for (std::int32_t n = 0; n < howManySorts; ++n) {
        // A cursor from before the first device start (0) or from a larger store starts over at 2 as well.
        ++store.SortCursor;
        if (store.SortCursor > store.SpriteTotal || store.SortCursor < 2) store.SortCursor = 2;
        SortStep(store, sortMethod, store.SortCursor);
    }
}

void Sprite::SortScaled() {
    constexpr std::int32_t kByScaleAscending = 6;
    SpriteStore& store = Store();
    const std::int32_t total = store.SpriteTotal;
    // Complete bubble passes; a pass that swaps nothing leaves every later pass nothing to do.
    for (std::int32_t pass = 0; pass < total; ++pass) {
        bool swapped = false;
        for (std::int32_t position = 2; position <= total; ++position) {
            swapped = SortStep(store, kByScaleAscending, position) || swapped;
        }
        if (!swapped) break;
    }
    store.SortCursor = total < 2 ? 2 : total + 1;
}

}  // namespace pyl
