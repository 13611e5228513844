// Sprite collision: the pair rules at touching edges, the areas of centre-origin and scaled sprites, the
// range checks (lowest hit, never the sprite itself, nothing for a sprite that is off), the array variants,
// the rotated variants in whole degrees, and sprite numbers and array entries outside their tables.
#include "pylengine/sprite_collide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "sprite_test_support.h"

namespace {

using sprite_test::Rec;

// Sprites 1 to `total`, each a top-left-origin 10 x 10 frame at (0, 0) with its box covering the frame.
struct Shapes {
    explicit Shapes(std::int32_t total = 2) {
        engine_test::BuildMathTables();
        sprite.Init(total);
        for (std::int32_t s = 1; s <= total; ++s) sprite.Activate(s, 0.0F, 0.0F, 1, 0, 0, 0, 0, 10, 10);
    }
    pyl::Sprite sprite;
    pyl::SpriteCollide collide;
};

ENGINE_TEST(SpriteCollide, TouchingShapesFollowTheirPairRules) {
    struct Case {
        const char* what;
        bool circle1, circle2;  // sprite 1 sits at (0, 0); sprite 2 at (x2, 0)
        float x2;
        bool hit;
    };
    // Boxes 10 wide need a shared pixel; circles of radius 5 (centred on the top-left corner) overlap when
    // touching; a circle overlaps a box only when the box lies strictly closer than its radius.
    const Case cases[] = {
        {"boxes sharing their last column", false, false, 9.0F, true},
        {"boxes touching along an edge", false, false, 10.0F, false},
        {"circles touching", true, true, 10.0F, true},
        {"circles one pixel apart", true, true, 11.0F, false},
        {"box edge 5 right of a circle's centre", true, false, 5.0F, false},
        {"box edge 4 right of a circle's centre", true, false, 4.0F, true},
        {"circle centre 5 left of a box's edge", false, true, -5.0F, false},
        {"circle centre 4 left of a box's edge", false, true, -4.0F, true},
    };
    for (const Case& c : cases) {
        Shapes shapes;
        if (c.circle1) shapes.collide.SetAsCircle(1, 5.0F);
        if (c.circle2) shapes.collide.SetAsCircle(2, 5.0F);
        shapes.sprite.X(2, c.x2);
        EXPECT_EQ(shapes.collide.Check(1, 1, 2), c.hit ? 2 : 0) << c.what;
        EXPECT_EQ(shapes.collide.Check(2, 1, 2), c.hit ? 1 : 0) << c.what;
    }
}

ENGINE_TEST(SpriteCollide, AreasFollowTheOriginAndTheScales) {
    Shapes shapes(1);
    // A centre-origin frame 40 wide with its box at offset (0, 0), 40 x 20.
    shapes.sprite.Activate(1, 100.0F, 50.0F, 1, 0, 0, 0, 0, 40, 20, false);
    pyl::PylCollideArea area = shapes.collide.GetArea(1);
    EXPECT_EQ(area.Xpos, 80.0F);
    EXPECT_EQ(area.Ypos, 40.0F);
    EXPECT_EQ(area.Width, 40.0F);
    EXPECT_FALSE(area.IsCircle);
    shapes.sprite.Scaled(1, 2.0F);
    area = shapes.collide.GetArea(1);
    EXPECT_EQ(area.Xpos, 60.0F);
    EXPECT_EQ(area.Width, 80.0F);
    EXPECT_EQ(area.Height, 40.0F);
    // XScaled doubles a box's width but not a circle's radius; Scaled doubles both.
    shapes.sprite.Scaled(1, 1.0F);
    shapes.sprite.XScaled(1, 2.0F);
    EXPECT_EQ(shapes.collide.GetArea(1).Width, 80.0F);
    shapes.collide.SetAsCircle(1, 8.0F);
    area = shapes.collide.GetArea(1);
    EXPECT_TRUE(area.IsCircle);
    EXPECT_EQ(area.Radius, 8.0F);
    EXPECT_EQ(area.Xpos, 100.0F) << "a circle is centred on the position of a centre-origin sprite";
    shapes.sprite.Scaled(1, 2.0F);
    EXPECT_EQ(shapes.collide.GetArea(1).Radius, 16.0F);
    // The area is given for a sprite that is off as well; a number outside the store gives zeros.
    shapes.sprite.TurnOff(1);
    EXPECT_EQ(shapes.collide.GetArea(1).Radius, 16.0F);
    EXPECT_EQ(shapes.collide.GetArea(2).Xpos, 0.0F);
    EXPECT_FALSE(shapes.collide.GetArea(2).IsCircle);
}

ENGINE_TEST(SpriteCollide, CheckFindsTheLowestOverlappingSpriteButNeverItself) {
    Shapes shapes(5);
    shapes.sprite.X(2, 50.0F);  // apart from the rest
    EXPECT_EQ(shapes.collide.Check(3, 1, 5), 1);
    EXPECT_EQ(shapes.collide.Check(1, 1, 5), 3);
    EXPECT_EQ(shapes.collide.Check(1, 4, 3), 0) << "an empty range finds nothing";
    EXPECT_EQ(shapes.collide.Check(1, -3, 1), 0) << "numbers outside the store are never hit";
    EXPECT_EQ(shapes.collide.Check(1, 4, 1000), 4);
    shapes.sprite.TurnOff(3);
    shapes.collide.Enabled(4, false);
    EXPECT_EQ(shapes.collide.Check(1, 2, 5), 5) << "off and disabled sprites are skipped";
    // A sprite that is off, disabled or outside the store finds nothing however much overlaps it.
    EXPECT_EQ(shapes.collide.Check(3, 1, 5), 0);
    EXPECT_EQ(shapes.collide.Check(4, 1, 5), 0);
    EXPECT_EQ(shapes.collide.Check(6, 1, 5), 0);
    EXPECT_EQ(shapes.collide.Check(0, 1, 5), 0);
}

ENGINE_TEST(SpriteCollide, EachVariantTakesTheShapeItNames) {
    Shapes shapes;
    // Sprite 1: a 20 x 20 box at offset (2, 3), then a circle of radius 8 at the same offset.
    shapes.collide.SetAsBox(1, 0.0F, 0.0F, 20.0F, 20.0F);
    shapes.collide.SetAsCircle(1, 8.0F, 2.0F, 3.0F);
    EXPECT_EQ(Rec(1).CollideWidth, 20.0F) << "the box size stays beside the circle";
    shapes.collide.SetAsBox(2, 0.0F, 0.0F, 1.0F, 1.0F);
    shapes.collide.SetAsCircle(2, 1.0F);
    shapes.collide.SetAsBox(2, 0.0F, 0.0F, 1.0F, 1.0F);
    EXPECT_FALSE(Rec(2).IsCircle);
    // Sprite 2 a 1 x 1 box at (20, 21): inside sprite 1's box (2..21, 3..22) but 18 from its circle's centre.
    shapes.sprite.SetXY(2, 20.0F, 21.0F);
    EXPECT_EQ(shapes.collide.Check(1, 1, 2), 0);
    EXPECT_EQ(shapes.collide.CheckBoxes(1, 1, 2), 2);
    EXPECT_EQ(shapes.collide.CheckRotatedBoxes(1, 1, 2), 2);
    EXPECT_EQ(shapes.collide.CheckRotatedBoxesAndCircles(1, 1, 2), 0);
    // As circles: radius 8 at (2, 3) against radius 1 at (20, 21) is too far; at (8, 9) they overlap.
    EXPECT_EQ(shapes.collide.CheckCircles(1, 1, 2), 0);
    shapes.sprite.SetXY(2, 8.0F, 9.0F);
    EXPECT_EQ(shapes.collide.CheckCircles(1, 1, 2), 2);
    // The plain box and circle tests against a given area.
    EXPECT_TRUE(shapes.collide.IsOverCircle(1, 2.0F, 14.0F, 3.0F));   // centres 11 apart, radii 8 + 3
    EXPECT_FALSE(shapes.collide.IsOverCircle(1, 2.0F, 15.0F, 3.0F));  // 12 apart
    EXPECT_TRUE(shapes.collide.IsOverBox(1, 2.0F, 10.0F, 4.0F, 4.0F));
    EXPECT_FALSE(shapes.collide.IsOverBox(1, 2.0F, 11.0F, 4.0F, 4.0F));  // nearest point 8 away: touching
    shapes.collide.Enabled(1, false);
    EXPECT_FALSE(shapes.collide.IsOverBox(1, 0.0F, 0.0F, 50.0F, 50.0F));
    EXPECT_FALSE(shapes.collide.IsOverCircle(1, 2.0F, 3.0F, 50.0F));
}

ENGINE_TEST(SpriteCollide, ArrayVariantsClearTheRangeThenMarkEveryHit) {
    Shapes shapes(6);
    shapes.sprite.X(3, 50.0F);
    shapes.sprite.TurnOff(5);
    std::vector<std::uint8_t> marks(8, 7);
    EXPECT_TRUE(shapes.collide.CheckArray(2, 1, 5, marks));
    EXPECT_EQ(marks, (std::vector<std::uint8_t>{7, 1, 0, 0, 1, 0, 7, 7}));
    // Each variant marks in the same way.
    using Variant =
        bool (pyl::SpriteCollide::*)(std::int32_t, std::int32_t, std::int32_t, std::span<std::uint8_t>) const;
    for (const Variant variant :
         {&pyl::SpriteCollide::CheckBoxesArray, &pyl::SpriteCollide::CheckCirclesArray,
          &pyl::SpriteCollide::CheckRotatedBoxesArray, &pyl::SpriteCollide::CheckRotatedBoxesAndCirclesArray}) {
        std::vector<std::uint8_t> again(8, 7);
        EXPECT_TRUE((shapes.collide.*variant)(2, 1, 5, again));
        EXPECT_EQ(again, marks);
    }
    // No hit: the range is cleared and the answer is false.
    shapes.sprite.X(2, 200.0F);
    EXPECT_FALSE(shapes.collide.CheckArray(2, 1, 5, marks));
    EXPECT_EQ(marks, (std::vector<std::uint8_t>{7, 0, 0, 0, 0, 0, 7, 7}));
    // A sprite that is off touches nothing at all.
    std::vector<std::uint8_t> untouched(8, 7);
    EXPECT_FALSE(shapes.collide.CheckArray(5, 1, 6, untouched));
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 7));
    // A range running past a short array marks only the entries the array has.
    shapes.sprite.X(2, 0.0F);
    std::vector<std::uint8_t> shortArray(3, 7);
    EXPECT_TRUE(shapes.collide.CheckArray(2, -2, 1000, shortArray));
    EXPECT_EQ(shortArray, (std::vector<std::uint8_t>{0, 1, 0}));
    std::vector<std::uint8_t> beyond(2, 7);
    EXPECT_FALSE(shapes.collide.CheckArray(2, 4, 6, beyond)) << "a hit that cannot be marked is not reported";
    EXPECT_EQ(beyond, std::vector<std::uint8_t>(2, 7));
}

ENGINE_TEST(SpriteCollide, RotatedBoxesTurnByWholeDegrees) {
    Shapes shapes;
    // Sprite 1: a 200 x 0.5 bar centred on (0, 0); sprite 2: a 0.4 x 0.4 box centred on the 45-degree line
    // 90 pixels out, some 1.5 pixels off the line of 44 degrees.
    shapes.sprite.SetXY(1, -100.0F, -0.25F);
    shapes.collide.SetAsBox(1, 0.0F, 0.0F, 200.0F, 0.5F);
    shapes.sprite.SetXY(2, 63.44F, 63.44F);
    shapes.collide.SetAsBox(2, 0.0F, 0.0F, 0.4F, 0.4F);
    struct Case {
        float rotate;
        bool hit;
    };
    for (const Case c : {Case{0.0F, false}, Case{44.0F, false}, Case{44.9F, false}, Case{45.0F, true},
                         Case{45.9F, true}, Case{405.0F, true}, Case{-315.0F, true}}) {
        shapes.sprite.Rotate(1, c.rotate);
        EXPECT_EQ(shapes.collide.CheckRotatedBoxes(1, 1, 2), c.hit ? 2 : 0) << c.rotate;
        EXPECT_EQ(shapes.collide.CheckRotatedBoxes(2, 1, 2), c.hit ? 1 : 0) << c.rotate;
    }
    EXPECT_EQ(shapes.collide.CheckBoxes(1, 1, 2), 0) << "the plain check ignores Rotate";
}

ENGINE_TEST(SpriteCollide, ARotatedBoxMeetsCirclesByItsTurnedOutline) {
    Shapes shapes;
    // Sprite 1: a 20 x 20 box at (0, 0); sprite 2: a circle of radius 2.
    shapes.collide.SetAsBox(1, 0.0F, 0.0F, 20.0F, 20.0F);
    shapes.sprite.Width(2, 0);
    shapes.collide.SetAsCircle(2, 2.0F);
    struct Case {
        const char* what;
        float rotate, cx, cy;
        bool hit;
    };
    // Turned 45 degrees the box is a diamond with its top corner at (10, -4.14) and its edge some 2.7
    // pixels from (1, 1).
    const Case cases[] = {
        {"inside the corner of the upright box", 0.0F, 1.0F, 1.0F, true},
        {"outside the diamond's edge", 45.0F, 1.0F, 1.0F, false},
        {"above the upright box", 0.0F, 10.0F, -5.0F, false},
        {"over the diamond's top corner", 45.0F, 10.0F, -5.0F, true},
        {"centre strictly inside", 45.0F, 10.0F, 10.0F, true},
    };
    for (const Case& c : cases) {
        shapes.sprite.Rotate(1, c.rotate);
        shapes.sprite.SetXY(2, c.cx, c.cy);
        EXPECT_EQ(shapes.collide.CheckRotatedBoxesAndCircles(1, 1, 2), c.hit ? 2 : 0) << c.what;
        EXPECT_EQ(shapes.collide.CheckRotatedBoxesAndCircles(2, 1, 2), c.hit ? 1 : 0) << c.what;
    }
}

ENGINE_TEST(SpriteCollide, NumbersOutsideTheStoreAreIgnored) {
    Shapes shapes(1);
    shapes.collide.SetAsBox(2, 1.0F, 1.0F, 1.0F, 1.0F);
    shapes.collide.SetAsCircle(-1, 1.0F);
    shapes.collide.Enabled(0, true);
    EXPECT_FALSE(shapes.collide.Enabled(2));
    EXPECT_FALSE(shapes.collide.Enabled(0));
    EXPECT_TRUE(shapes.collide.Enabled(1));
}

}  // namespace
