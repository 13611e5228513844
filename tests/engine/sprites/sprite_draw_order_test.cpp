// Draw order: the reset order, moving one sprite to a draw value, the incremental sort by each key with
// its persistent cursor, and the full sort by scale.
#include <gtest/gtest.h>

#include <vector>

#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::DrawOrder;
using sprite_test::Rec;
using sprite_test::Store;
using List = std::vector<std::int32_t>;

// Zorder fields of sprites 1 to the total.
List Zorders() {
    pyl::Sprite sprite;
    List values;
    for (std::int32_t i = 1; i <= Store().SpriteTotal; ++i) values.push_back(sprite.Zorder(i));
    return values;
}

ENGINE_TEST(SpriteDrawOrder, ResetPutsSpriteOneOnTop) {
    pyl::Sprite sprite;
    sprite.Init(5);
    EXPECT_EQ(DrawOrder(), (List{5, 4, 3, 2, 1}));
    EXPECT_EQ(Zorders(), (List{1, 2, 3, 4, 5}));
    sprite.Zorder(1, 5);
    sprite.ResetZorder();
    EXPECT_EQ(DrawOrder(), (List{5, 4, 3, 2, 1}));
    EXPECT_EQ(Zorders(), (List{1, 2, 3, 4, 5}));
}

ENGINE_TEST(SpriteDrawOrder, ZorderMovesOneSpriteAndShiftsTheOnesBetween) {
    struct Case {
        std::int32_t sprite, value;
        List order;    // sprite at positions 1 to 5
        List zorders;  // Zorder of sprites 1 to 5
    };
    const Case cases[] = {
        {1, 5, {1, 5, 4, 3, 2}, {5, 1, 2, 3, 4}},                                            // to the back
        {5, 1, {4, 3, 2, 1, 5}, {2, 3, 4, 5, 1}},                                            // to the front
        {2, 4, {5, 2, 4, 3, 1}, {1, 4, 2, 3, 5}}, {3, 3, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},  // already there
        {1, 0, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},  // values and sprites outside 1 to 5 change nothing
        {1, 6, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}}, {0, 3, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {6, 3, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
    };
    pyl::Sprite sprite;
    for (const Case& c : cases) {
        sprite.Init(5);
        sprite.Zorder(c.sprite, c.value);
        EXPECT_EQ(DrawOrder(), c.order) << "Zorder(" << c.sprite << ") = " << c.value;
        EXPECT_EQ(Zorders(), c.zorders) << "Zorder(" << c.sprite << ") = " << c.value;
    }
}

// Sort keys for sprites 1 to 4: sprite 1 gets the largest key, sprite 2 the smallest, sprites 3 and 4 the
// same key. From the reset list 4, 3, 2, 1 an ascending sort gives 2, 4, 3, 1 and a descending one
// 1, 4, 3, 2: sprites 4 and 3 keep their order.
void SetKeys(std::int32_t sortMethod) {
    const float keys[] = {0, 3, 1, 2, 2};
    for (std::int32_t i = 1; i <= 4; ++i) {
        pyl::SpriteRecord& r = Rec(i);
        const float key = keys[i];
        switch (sortMethod) {
            case 0:
                // The bottom edge decides, not Y: Y alone would order the sprites differently.
                r.Height = 10 * i;
                r.Y = key - static_cast<float>(r.Height);
                break;
            case 1:
            case 2:
                r.Y = key;
                break;
            case 3:
            case 4:
                r.X = key;
                break;
            case 5:
                r.ID1 = static_cast<std::int32_t>(key) - 5;
                break;
            default:
                r.Scaled = key;
                break;
        }
    }
}

ENGINE_TEST(SpriteDrawOrder, SortOrdersByEachKeyKeepingEqualKeysInPlace) {
    struct Case {
        std::int32_t sortMethod;
        List order;
    };
    const List ascending{2, 4, 3, 1};
    const List descending{1, 4, 3, 2};
    const Case cases[] = {{0, ascending},  {1, ascending}, {2, descending}, {3, ascending},
                          {4, descending}, {5, ascending}, {6, ascending},  {7, descending}};
    pyl::Sprite sprite;
    for (const Case& c : cases) {
        sprite.Init(4);
        SetKeys(c.sortMethod);
        sprite.Sort(c.sortMethod, 20);
        EXPECT_EQ(DrawOrder(), c.order) << "key " << c.sortMethod;
        EXPECT_EQ(Zorders(), (List{1, 2, 3, 4})) << "Sort leaves the Zorder fields as they were";
    }
}

ENGINE_TEST(SpriteDrawOrder, SortNeverSwapsEqualKeys) {
    pyl::Sprite sprite;
    for (std::int32_t sortMethod = 0; sortMethod <= 7; ++sortMethod) {
        sprite.Init(2);
        Rec(1).Y = Rec(2).Y = 4;
        Rec(1).Height = Rec(2).Height = 4;
        sprite.Sort(sortMethod, 1);
        EXPECT_EQ(DrawOrder(), (List{2, 1})) << "key " << sortMethod;
    }
}

ENGINE_TEST(SpriteDrawOrder, SortStepsMoveAPersistentCursorOverPositionsTwoToTheEnd) {
    pyl::Sprite sprite;
    sprite.Init(5);
    // Y by position: 2, 1, 3, 9, 4; only the pairs at positions 1-2 and 4-5 are out of order.
    const float yAtPosition[] = {0, 2, 1, 3, 9, 4};
    for (std::int32_t p = 1; p <= 5; ++p) Rec(Store().DrawOrderList[p]).Y = yAtPosition[p];
    EXPECT_EQ(Store().SortCursor, 0) << "before the display starts";

    sprite.Sort(1, 1);
    EXPECT_EQ(Store().SortCursor, 2);
    EXPECT_EQ(DrawOrder(), (List{4, 5, 3, 2, 1})) << "the first step compares positions 1 and 2";
    sprite.Sort(1, 2);
    EXPECT_EQ(Store().SortCursor, 4);
    EXPECT_EQ(DrawOrder(), (List{4, 5, 3, 2, 1}));
    sprite.Sort(1, 1);
    EXPECT_EQ(Store().SortCursor, 5);
    EXPECT_EQ(DrawOrder(), (List{4, 5, 3, 1, 2}));
    sprite.Sort(1, 1);
    EXPECT_EQ(Store().SortCursor, 2) << "past the end it starts again at 2";

    Store().SortCursor = 1;  // as the display start leaves it
    sprite.Sort(1, 6);
    EXPECT_EQ(Store().SortCursor, 3) << "2, 3, 4, 5, 2, 3";
}

ENGINE_TEST(SpriteDrawOrder, SortIgnoresUnknownKeysNoStepsAndTinyStores) {
    pyl::Sprite sprite;
    sprite.Init(3);
    Rec(1).Y = 9;  // sprite 1 is at the last position: out of order for a descending Y
    Store().SortCursor = 1;
    struct Call {
        std::int32_t method, steps;
    };
    for (const Call call : {Call{8, 10}, Call{-1, 10}, Call{2, 0}, Call{2, -4}}) {
        sprite.Sort(call.method, call.steps);
        EXPECT_EQ(DrawOrder(), (List{3, 2, 1})) << call.method << ", " << call.steps;
        EXPECT_EQ(Store().SortCursor, 1) << call.method << ", " << call.steps;
    }

    sprite.Init(1);
    sprite.Sort(1, 5);
    EXPECT_EQ(DrawOrder(), (List{1}));
    EXPECT_EQ(Store().SortCursor, 1);
}

ENGINE_TEST(SpriteDrawOrder, ACursorBeyondASmallerStoreStartsAgainAtTwo) {
    pyl::Sprite sprite;
    sprite.Init(200);
    sprite.SortScaled();
    EXPECT_EQ(Store().SortCursor, 201);
    sprite.Init(5);
    EXPECT_EQ(Store().SortCursor, 201) << "Init keeps the cursor";
    sprite.Sort(0, 1);
    EXPECT_EQ(Store().SortCursor, 2);
}

ENGINE_TEST(SpriteDrawOrder, SortScaledSortsTheWholeListSmallestScaleFirst) {
    pyl::Sprite sprite;
    sprite.Init(5);
    // Scales by position: 2, 1, 3, 1, 0.5.
    const float scaleAtPosition[] = {0, 2, 1, 3, 1, 0.5F};
    for (std::int32_t p = 1; p <= 5; ++p) Rec(Store().DrawOrderList[p]).Scaled = scaleAtPosition[p];
    sprite.SortScaled();
    EXPECT_EQ(DrawOrder(), (List{1, 4, 2, 5, 3})) << "the two of scale 1 keep their order";
    EXPECT_EQ(Store().SortCursor, 6);
    EXPECT_EQ(Zorders(), (List{1, 2, 3, 4, 5}));

    sprite.Init(1);
    sprite.SortScaled();
    EXPECT_EQ(Store().SortCursor, 2);
}

}  // namespace
