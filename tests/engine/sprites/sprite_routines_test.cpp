// Shared sprite routines: the collision area of a sprite, the sprite-over-box test, the direction index of a
// velocity, the angle table index and the hand-over to plain movement.
#include "sprites/sprite_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_thread.h"
#include "pylengine/numeric.h"
#include "pylengine/sprite.h"
#include "sprite_test_support.h"

namespace {

using pyl::CollideShape;
using sprite_test::Rec;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Compares field by field with non-fatal checks, so one wrong case reports each differing field
// together with its label and the remaining cases still run.
void ExpectArea(const pyl::PylCollideArea& area, const pyl::PylCollideArea& expected, const char* what) {
    EXPECT_EQ(area.IsCircle, expected.IsCircle) << what;
    EXPECT_EQ(area.Xpos, expected.Xpos) << what;
    EXPECT_EQ(area.Ypos, expected.Ypos) << what;
    EXPECT_EQ(area.Width, expected.Width) << what;
    EXPECT_EQ(area.Height, expected.Height) << what;
    EXPECT_EQ(area.Radius, expected.Radius) << what;
}

// Each expected position is the sprite position plus the offset times the scales, less half the
// scaled frame for a box with a centre origin. For the small box scaled 2 by 2 across, x is 100 +
// 2 * 4 - 40 * 4 / 2 = 28, and y is 200 + 3 * 2 - 30 * 2 / 2 = 176. The size 10 x 6 becomes 40 x
// 12. A circle's radius follows Scaled alone: XScaled 2 moves the centre to 104 but leaves the
// radius at 8.
ENGINE_TEST(SpriteRoutines, CollideAreaScalesTheShapeAndCorrectsABoxForACentreOrigin) {
    struct Case {
        const char* what;
        bool topLeft;
        float xScaled, yScaled, scaled;
        CollideShape shape;
        pyl::PylCollideArea expected;
        float boxWidth = 40;  // the collision box; the frame is 40 x 30 throughout
        float boxHeight = 30;
    };
    // A 40 x 30 frame at (100, 200) with a 40 x 30 box and a circle of radius 8, both at offset (2, 3).
    const Case cases[] = {
        {"top-left box", true, 1, 1, 1, CollideShape::Box, {102, 203, 40, 30, false, 0}},
        {"centre box", false, 1, 1, 1, CollideShape::Box, {82, 188, 40, 30, false, 0}},
        {"centre box scaled 2", false, 1, 1, 2, CollideShape::Box, {64, 176, 80, 60, false, 0}},
        {"box with XScaled 2", true, 2, 1, 1, CollideShape::Box, {104, 203, 80, 30, false, 0}},
        {"top-left circle", true, 1, 1, 1, CollideShape::Circle, {102, 203, 0, 0, true, 8}},
        {"centre circle: no origin correction", false, 1, 1, 1, CollideShape::Circle, {102, 203, 0, 0, true, 8}},
        {"circle with XScaled 2", true, 2, 1, 1, CollideShape::Circle, {104, 203, 0, 0, true, 8}},
        {"circle scaled 2", true, 1, 1, 2, CollideShape::Circle, {104, 206, 0, 0, true, 16}},
        {"stored shape of a circle", true, 1, 1, 1, CollideShape::AsStored, {102, 203, 0, 0, true, 8}},
        // A box smaller than the frame: a centre origin moves it by half the frame, not by half the box.
        {"centre box smaller than the frame", false, 1, 1, 1, CollideShape::Box, {82, 188, 10, 6, false, 0}, 10, 6},
        {"centre box smaller than the frame, scaled",
         false,
         2,
         1,
         2,
         CollideShape::Box,
         {28, 176, 40, 12, false, 0},
         10,
         6},
        {"top-left box smaller than the frame", true, 1, 1, 1, CollideShape::Box, {102, 203, 10, 6, false, 0}, 10, 6},
    };
    pyl::Sprite sprite;
    sprite.Init(1);
    for (const Case& c : cases) {
        // Activate has to come before the field writes below, because it puts the collision
        // fields, scales, mirror and rotation back to their defaults. It also clears whatever the
        // previous case left in the record.
        sprite.Activate(1, 100, 200, 1, 0, 0, 0, 0, 40, 30, c.topLeft);
        pyl::SpriteRecord& r = Rec(1);
        r.CollideXOffset = 2;
        r.CollideYOffset = 3;
        r.CollideRadius = 8;
        r.CollideWidth = c.boxWidth;
        r.CollideHeight = c.boxHeight;
        // The record is stored as a circle in every case, so the Box rows prove that the shape
        // argument overrides the stored one, while AsStored follows it.
        r.IsCircle = true;
        r.XScaled = c.xScaled;
        r.YScaled = c.yScaled;
        r.Scaled = c.scaled;
        r.Mirror = -1;  // plays no part
        r.Rotate = 45;
        ExpectArea(pyl::CollideArea(r, c.shape), c.expected, c.what);
    }
}

// The probe is a 1 x 1 box. At (9, 9) it covers the last pixel of the 10 x 10 sprite, and at x 10
// it lies just beside it. Sprite numbers 0 and 3 are outside a store of two and give false.
ENGINE_TEST(SpriteRoutines, SpriteOverBoxNeedsTheSpriteAndItsCollisionOn) {
    pyl::Sprite sprite;
    sprite.Init(2);
    // Sprite 1: a 10 x 10 box at (0, 0); sprite 2: a circle of radius 5 centred on (0, 0).
    sprite.Activate(1, 0, 0, 1, 0, 0, 0, 0, 10, 10);
    sprite.Activate(2, 0, 0, 1, 0, 0, 0, 0, 10, 10);
    // Set after Activate, which would turn the sprite back into a box. The offsets stay 0, so the
    // circle is centred on the sprite position itself.
    Rec(2).IsCircle = true;
    Rec(2).CollideRadius = 5;

    struct Case {
        std::int32_t sprite;
        float x, y;
        bool over;
    };
    const Case cases[] = {
        {1, 9, 9, true},    {1, 10, 5, false},  // boxes must share a pixel
        {2, 4.9F, 0, true}, {2, 5, 0, false},   // the circle must reach into the box, touching is not enough
        {0, 0, 0, false},   {3, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pyl::IsSpriteOverBox(sprite_test::Store(), c.sprite, c.x, c.y, 1, 1), c.over)
            << c.sprite << " at " << c.x;
    }
    // The probe at (5, 5) lies well inside the sprite's box, so only the cleared collision flag
    // can make the answer false. The next check does the same for a sprite that is switched off.
    Rec(1).CollideEnabled = false;
    EXPECT_FALSE(pyl::IsSpriteOverBox(sprite_test::Store(), 1, 5, 5, 1, 1));
    sprite.TurnOff(2);
    EXPECT_FALSE(pyl::IsSpriteOverBox(sprite_test::Store(), 2, 0, 0, 1, 1));
}

// Index 0 is straight up, with y growing downwards, and the numbers go clockwise in steps of 45
// degrees; 8 means no movement. Each component is rounded first and then only its sign counts:
// (1.5, 0.4) becomes right with no vertical part, index 2. A half next to zero rounds to 0, so
// (0.5, -0.5) gives 8 and (-0.5, -1.5) gives 0.
ENGINE_TEST(SpriteRoutines, DirectionIndexOfAVelocity) {
    struct Case {
        float x, y;
        std::int32_t index;
    };
    const Case cases[] = {
        {0, -1, 0},        {1, -1, 1},
        {1, 0, 2},         {1, 1, 3},
        {0, 1, 4},         {-1, 1, 5},
        {-1, 0, 6},        {-1, -1, 7},
        {0, 0, 8},         {0.5F, -0.5F, 8},
        {1.5F, 0.4F, 2},   {0.49F, 2, 4},
        {-0.5F, -1.5F, 0}, {-0.6F, 0.3F, 6},
        {2.5F, -2.5F, 1},  {std::nanf(""), 1e30F, 4},  // NaN rounds to 0, a huge value to the end of the range
    };
    for (const Case& c : cases) EXPECT_EQ(pyl::GetMoveDirectionIndex(c.x, c.y), c.index) << c.x << "," << c.y;
}

// The top of the table is itself a valid index, so 720 stays 720, but 721 is brought down by whole
// turns to 1. Negative degrees count back from a full turn: -90 gives 270. The largest integer
// leaves 127 after whole turns, and the smallest leaves -128, which becomes 232.
ENGINE_TEST(SpriteRoutines, AngleTableIndexBringsAnyWholeDegreeIntoTheTable) {
    struct Case {
        std::int32_t degree, tableTop, index;
    };
    const Case cases[] = {
        {0, 720, 0},     {359, 720, 359},     {720, 720, 720},     {721, 720, 1},   {1080, 720, 0},
        {-1, 720, 359},  {-360, 720, 0},      {-721, 720, 359},    {360, 360, 360}, {361, 360, 1},
        {-90, 360, 270}, {kIntMax, 720, 127}, {kIntMin, 720, 232},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pyl::AngleTableIndex(c.degree, c.tableTop), c.index) << c.degree << " in 0.." << c.tableTop;
    }
    EXPECT_EQ(pyl::AngleTableIndex(pyl::Int(1.0e30F)), 127) << "a huge angle saturates first";
    EXPECT_EQ(pyl::AngleTableIndex(pyl::Round(std::nanf(""))), 0);
    // Int rounds down and does not cut towards zero: -30.5 becomes -31, and 360 - 31 is 329.
    // Cutting would give 330.
    EXPECT_EQ(pyl::AngleTableIndex(pyl::Int(-30.5F)), 329);
}

ENGINE_TEST(SpriteRoutines, SetMoveEngineHandsTheSpriteOverToPlainMovement) {
    pyl::Sprite sprite;
    sprite.Init(2);
    // The final false leaves the sprite off, so the later check on Enabled shows that the
    // hand-over does not switch it on.
    sprite.Activate(1, 0, 0, 1, 0, 0, 0, 0, 10, 10, true, false);
    Rec(1).EngineType = 36;
    Rec(1).Delay = 40;
    Rec(1).TurnOffOnExpiry = 1;
    pyl::SetMoveEngine(
        Rec(1), {.XDir = 0.7F, .YDir = -0.2F, .Bounds = {.XMin = 1, .YMin = 2, .XMax = 3, .YMax = 4}, .Length = 0});
    const pyl::SpriteRecord& r = Rec(1);
    EXPECT_EQ(r.EngineType, 1);
    EXPECT_EQ(r.XDir, 0.7F);
    EXPECT_EQ(r.YDir, -0.2F);
    EXPECT_EQ(r.XMin, 1.0F);
    EXPECT_EQ(r.YMin, 2.0F);
    EXPECT_EQ(r.XMax, 3.0F);
    EXPECT_EQ(r.YMax, 4.0F);
    EXPECT_EQ(r.Length, 0.0F);
    // Derived from the new velocity: (0.7, -0.2) rounds to (1, 0), which is direction 2, right.
    EXPECT_EQ(r.MoveDirection, 2);
    EXPECT_EQ(r.Enabled, 0);
    // The delay and the expiry flag belong to the sprite's running behaviour and survive the
    // hand-over, so a caller that wants other values has to set them itself.
    EXPECT_EQ(r.Delay, 40);
    EXPECT_EQ(r.TurnOffOnExpiry, 1);
}

}  // namespace
