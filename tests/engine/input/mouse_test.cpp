// Mouse: buttons with their engine-wide latches and per-object auto-repeat, the hover tests against
// boxes, circles and sprites, the cursor settings and the cursor animation of the frame's cursor step.
#include "pylengine/mouse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_thread.h"
#include "input_fixture.h"
#include "pylengine/sprite.h"
#include "sprites/sprite_routines.h"

namespace {

using engine_input_test::InputEngine;

plat::ScriptInput& MouseScript() {
    return InputEngine::Script();
}

pyl::MouseCursor& Cursor() {
    return InputEngine::Input().Cursor;
}

ENGINE_TEST(Mouse, ButtonsAnswerFromTheLastPollAndButtonTwoIsTheRightOne) {
    InputEngine input;
    input.Start();
    pyl::Mouse& mouse = input.engine.Mouse();
    MouseScript().PressButton(1);
    EXPECT_EQ(mouse.Button(1), 0);
    input.Frame();
    EXPECT_EQ(mouse.Button(), 1);
    EXPECT_EQ(mouse.Button(1), 1);
    EXPECT_TRUE(mouse.Button1Pressed());
    EXPECT_FALSE(mouse.Button2Pressed());

    MouseScript().ReleaseButton(1);
    MouseScript().PressButton(2);  // the right button
    input.Frame();
    EXPECT_EQ(mouse.Button(1), 0);
    EXPECT_EQ(mouse.Button(2), 1);
    EXPECT_TRUE(mouse.Button2Pressed());
    EXPECT_EQ(InputEngine::Input().Mouse.ButtonStates[1], 0x80);

    MouseScript().PressButton(4);
    input.Frame();
    EXPECT_EQ(mouse.Button(4), 1);
    for (const int button : {0, 5, -1}) {
        EXPECT_EQ(mouse.Button(button), 0) << button;
        mouse.SetOkToFire(button, 0.0F, 0.0F);
        EXPECT_FALSE(mouse.OkToFire(button)) << button;
    }
}

ENGINE_TEST(Mouse, PressedOnceIsEngineWideAndAutoRepeatIsPerObject) {
    InputEngine input;
    input.Start();
    pyl::Mouse first;
    pyl::Mouse second;
    MouseScript().PressButton(1);
    MouseScript().PressButton(2);
    input.Frame();
    EXPECT_TRUE(first.Button1PressedOnce());
    EXPECT_FALSE(second.Button1PressedOnce());
    EXPECT_TRUE(second.Button2PressedOnce());
    EXPECT_FALSE(first.Button2PressedOnce());
    MouseScript().ReleaseButton(1);
    input.Frame();
    EXPECT_FALSE(second.Button1PressedOnce());  // sees the button up: the latch opens
    MouseScript().PressButton(1);
    input.Frame();
    EXPECT_TRUE(first.Button1PressedOnce());

    first.SetOkToFire(1, 100.0F, 50.0F);
    std::vector<int> firstFired;
    std::vector<int> secondFired;
    for (int frame = 1; frame <= 20; ++frame) {
        input.Frame(20.0F);
        if (first.OkToFire(1)) firstFired.push_back(frame);
        if (second.OkToFire(1)) secondFired.push_back(frame);
    }
    EXPECT_THAT(firstFired, testing::ElementsAre(1, 8, 11, 14, 17, 20));
    EXPECT_EQ(secondFired.size(), 20U);  // never set up: every frame
}

ENGINE_TEST(Mouse, IsOverBoxIncludesTheFirstAndLastPixelOnly) {
    struct Case {
        float x;
        float y;
        bool over;
    };
    const Case cases[] = {
        {100.0F, 50.0F, true}, {119.0F, 59.0F, true}, {119.5F, 59.0F, false}, {120.0F, 55.0F, false},
        {99.0F, 55.0F, false}, {99.5F, 55.0F, false}, {110.0F, 60.0F, false}, {110.0F, 49.0F, false},
    };
    InputEngine input;
    pyl::Mouse& mouse = input.engine.Mouse();
    for (const Case& c : cases) {
        mouse.X(c.x);
        mouse.Y(c.y);
        EXPECT_EQ(mouse.IsOverBox(100.0F, 50.0F, 20.0F, 10.0F), c.over) << c.x << ", " << c.y;
    }
}

ENGINE_TEST(Mouse, IsOverCircleMeasuresToTheNearestPointOfTheMousePixel) {
    InputEngine input;
    pyl::Mouse& mouse = input.engine.Mouse();
    mouse.X(7.0F);
    mouse.Y(7.0F);
    EXPECT_TRUE(mouse.IsOverCircle(0.0F, 0.0F, 10.0F));  // about 9.9 away
    mouse.X(8.0F);
    mouse.Y(8.0F);
    EXPECT_FALSE(mouse.IsOverCircle(0.0F, 0.0F, 10.0F));  // about 11.3
    // From the other side the far edge of the pixel counts: (-11, 0) reaches to -10, the radius itself.
    mouse.X(-11.0F);
    mouse.Y(0.0F);
    EXPECT_FALSE(mouse.IsOverCircle(0.0F, 0.0F, 10.0F));
    EXPECT_TRUE(mouse.IsOverCircle(0.0F, 0.0F, 10.5F));
}

// Sprite `sprite` switched on as a 20 x 20 box at (x, y), top-left origin.
void PlaceSprite(std::int32_t sprite, float x, float y) {
    pyl::SpriteRecord& record = *pyl::EngineContext::Current().Sprites.Record(sprite);
    record.Width = 20;
    record.Height = 20;
    pyl::ResetSpriteRecord(pyl::EngineContext::Current().Sprites, sprite);
    record.OriginTopLeft = true;
    record.X = x;
    record.Y = y;
    record.Enabled = 1;
}

ENGINE_TEST(Mouse, IsOverSpriteGivesTheLowestNumberedSpriteUnderTheMouse) {
    InputEngine input;
    input.engine.Sprite().Init(12);
    pyl::Mouse& mouse = input.engine.Mouse();
    PlaceSprite(5, 100.0F, 100.0F);
    PlaceSprite(9, 105.0F, 105.0F);
    PlaceSprite(2, 300.0F, 300.0F);
    mouse.X(110.0F);
    mouse.Y(110.0F);
    EXPECT_EQ(mouse.IsOverSprite(), 5);
    EXPECT_EQ(mouse.IsOverSpriteRange(6, 12), 9);
    EXPECT_EQ(mouse.IsOverSpriteRange(9, 5), 0);
    // Ranges reaching outside the store are cut to it.
    EXPECT_EQ(mouse.IsOverSpriteRange(-5, 1000), 5);
    EXPECT_EQ(mouse.IsOverSpriteRange(13, 1000), 0);

    // A sprite that is off, or whose collision is off, is never found.
    pyl::EngineContext::Current().Sprites.Record(5)->Enabled = 0;
    EXPECT_EQ(mouse.IsOverSprite(), 9);
    pyl::EngineContext::Current().Sprites.Record(9)->CollideEnabled = false;
    EXPECT_EQ(mouse.IsOverSprite(), 0);

    // A circle shape centred on the sprite's position.
    pyl::SpriteRecord& round = *pyl::EngineContext::Current().Sprites.Record(2);
    round.IsCircle = true;
    round.CollideRadius = 10.0F;
    mouse.X(307.0F);
    mouse.Y(307.0F);
    EXPECT_EQ(mouse.IsOverSprite(), 2);
    mouse.X(308.0F);
    mouse.Y(308.0F);
    EXPECT_EQ(mouse.IsOverSprite(), 0);
}

ENGINE_TEST(Mouse, IsOverSpriteLooksThroughTheMapsDrawAreaAndCamera) {
    InputEngine input;
    input.engine.Sprite().Init(3);
    pyl::Mouse& mouse = input.engine.Mouse();
    PlaceSprite(1, 10.0F, 0.0F);
    pyl::MapState& map = pyl::EngineContext::Current().Map;
    map.ScreenX = 100;
    mouse.X(110.0F);
    mouse.Y(5.0F);
    EXPECT_EQ(mouse.IsOverSprite(), 1);
    mouse.X(10.0F);
    EXPECT_EQ(mouse.IsOverSprite(), 0);
    map.CameraX = 40.0F;
    map.CameraY = 30.0F;
    mouse.X(70.0F);
    mouse.Y(-25.0F);
    EXPECT_EQ(mouse.IsOverSprite(), 1);
}

ENGINE_TEST(Mouse, ActivateSetsTheCursorAndTheSpeed) {
    InputEngine input;
    input.Start();
    pyl::Mouse& mouse = input.engine.Mouse();
    EXPECT_FALSE(mouse.Enabled());
    mouse.Activate(3, 10.5F, 11.5F, 31.4F, 16.6F, 0.0F, 127.5F, true, 2.5F, -1.5F, 30.5F, 5, 2, false);
    const pyl::MouseCursor& cursor = Cursor();
    EXPECT_TRUE(cursor.Enabled);
    EXPECT_EQ(cursor.Texture, 3);
    // Whole values rounded halves to even; the shadow offset kept as given.
    EXPECT_EQ(cursor.SrcX, 10);
    EXPECT_EQ(cursor.SrcY, 12);
    EXPECT_EQ(cursor.Width, 31);
    EXPECT_EQ(cursor.Height, 17);
    EXPECT_EQ(cursor.Alpha, 128);
    EXPECT_EQ(cursor.ShadowAlpha, 30);
    EXPECT_TRUE(cursor.Shadow);
    EXPECT_EQ(cursor.ShadowX, 2.5F);
    EXPECT_EQ(cursor.ShadowY, -1.5F);
    EXPECT_EQ(cursor.SourceMode, 5);
    EXPECT_EQ(cursor.DestinationMode, 2);
    EXPECT_FALSE(cursor.OriginTopLeft);
    // A speed of 0 freezes the position.
    EXPECT_EQ(mouse.Speed(), 0.0F);
    MouseScript().MoveMouse(10, 10);
    input.Frame();
    EXPECT_EQ(mouse.X(), 0.0F);
    EXPECT_EQ(mouse.XM(), 10);
    EXPECT_EQ(mouse.YM(), 10);

    mouse.Activate(1, 0.0F, 0.0F, 8.0F, 8.0F, 1.0F, 255.0F, false, 2.0F, 2.0F, 30.0F, 5, 6, true, false);
    EXPECT_FALSE(mouse.Enabled());
    mouse.Enabled(true);
    EXPECT_TRUE(Cursor().Enabled);
}

// Animation 1: four frames of 10 x 12 in a grid at (4, 6) on texture 2, the last one on texture 3.
void DefineCursorAnimation() {
    pyl::SpriteStore& store = pyl::EngineContext::Current().Sprites;
    pyl::AnimationDefinition animation;
    animation.SrcX = 4;
    animation.SrcY = 6;
    animation.FrameWidth = 10;
    animation.FrameHeight = 12;
    animation.FrameCount = 4;
    const int columns[] = {0, 1, 2, 0};
    const int rows[] = {0, 0, 0, 1};
    for (int frame = 1; frame <= 4; ++frame) {
        animation.Texture[static_cast<std::size_t>(frame)] = frame == 4 ? 3 : 2;
        animation.XFrame[static_cast<std::size_t>(frame)] = columns[frame - 1];
        animation.YFrame[static_cast<std::size_t>(frame)] = rows[frame - 1];
    }
    store.AnimationDefinitions.assign(2, pyl::AnimationDefinition{});
    store.AnimationDefinitions[1] = animation;
    store.AnimationCount = 1;
}

// The grid column shown after each of `frames` cursor steps at Delta 16.
std::vector<int> ColumnsShown(int frames) {
    std::vector<int> shown;
    pyl::EngineContext::Current().Timing.Delta = 16.0F;
    for (int frame = 0; frame < frames; ++frame) {
        pyl::RenderMouseCursor();
        shown.push_back(Cursor().XFrame + 3 * Cursor().YFrame);
    }
    return shown;
}

ENGINE_TEST(Mouse, AnimateShowsTheFirstFrameAndTheCursorStepPlaysIt) {
    InputEngine input;
    DefineCursorAnimation();
    pyl::Mouse& mouse = input.engine.Mouse();
    mouse.Activate(7, 0.0F, 0.0F, 32.0F, 32.0F, 1.0F);
    mouse.Animate(1, 0.015625F);
    const pyl::MouseCursor& cursor = Cursor();
    EXPECT_EQ(cursor.AnimMode, 1);
    EXPECT_EQ(cursor.Width, 10);
    EXPECT_EQ(cursor.Height, 12);
    EXPECT_EQ(cursor.Texture, 2);
    EXPECT_EQ(cursor.SrcX, 4);
    EXPECT_EQ(cursor.SrcY, 6);
    // A quarter of a frame per drawn frame: each frame shows for four drawn frames (the first counting the
    // moment Animate shows it), and frame 1 comes back after sixteen, at the wrap.
    EXPECT_THAT(ColumnsShown(20), testing::ElementsAre(0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0, 1));
    // Frame 4 lies in row 1: one texel of gutter below the first row.
    ColumnsShown(11);
    EXPECT_EQ(cursor.Texture, 3);
    EXPECT_EQ(cursor.SrcX, 4);
    EXPECT_EQ(cursor.SrcY, 6 + 13);
    ColumnsShown(4);
    EXPECT_EQ(cursor.Texture, 2);
    EXPECT_EQ(cursor.SrcX, 4);

    // Activate while the animation runs: blend, alpha and shadow change at once, the image follows the
    // animation on the next step.
    mouse.Activate(9, 50.0F, 50.0F, 10.0F, 12.0F, 1.0F, 100.0F, true);
    EXPECT_EQ(cursor.Texture, 9);
    EXPECT_EQ(cursor.Alpha, 100);
    ColumnsShown(4);
    EXPECT_EQ(cursor.Texture, 2);
    EXPECT_EQ(cursor.SrcX, 4 + 11);
}

ENGINE_TEST(Mouse, AnAnimationPlayedOnceStopsOnItsLastFrame) {
    InputEngine input;
    DefineCursorAnimation();
    pyl::Mouse& mouse = input.engine.Mouse();
    mouse.Enabled(true);
    mouse.Animate(1, 0.015625F, false);
    EXPECT_EQ(Cursor().AnimMode, 2);
    EXPECT_THAT(ColumnsShown(20), testing::ElementsAre(0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3));
    EXPECT_EQ(Cursor().AnimMode, 0);
    EXPECT_EQ(Cursor().Texture, 3);

    // A cursor that is off does not advance its animation.
    mouse.Animate(1, 0.015625F);
    mouse.Enabled(false);
    EXPECT_THAT(ColumnsShown(8), testing::Each(0));
    EXPECT_EQ(Cursor().AnimPosition, 1.0F);

    // An index that names no animation changes nothing.
    mouse.Animate(2, 1.0F, false);
    mouse.Animate(0, 1.0F, false);
    EXPECT_EQ(Cursor().AnimMode, 1);
    EXPECT_EQ(Cursor().AnimIndex, 1);
}

}  // namespace
