// Animation definitions and playback: the two Add members with their frame texts and faults, GetIndex, the
// playback modes of the sprite step on a 4-frame definition, Direction's parameters, pausing, and the
// animation file with the files it refuses.
#include "pylengine/sprite_animate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_animate_define.h"
#include "sprite_test_support.h"
#include "sprites/sprite_pass.h"
#include "temp_dir.h"

namespace {

using sprite_test::Rec;
using sprite_test::Store;
using testing_support::TempDir;
using testing_support::WriteText;

// The engine's path and log in a scratch folder, a store of two sprites that are on, and definitions:
// 2 is "walk", columns 0 to 3 of row 0 on texture 1 (16 x 24 frames at 100, 200); 3 is "hit", columns 10 to
// 13 of row 2 on texture 7 (8 x 8 frames at 0, 0).
class Animations {
public:
    Animations() {
        pyl::EngineContext::Current().Settings.Path = dir.Path().string() + "/";
        pyl::EngineContext::Current().Log.LogState = true;
        engine_test::BuildMathTables();
        sprite.Init(2);
        for (std::int32_t s = 1; s <= 2; ++s) sprite.Activate(s, 50.0F, 50.0F, 1, 0, 0, 0, 0, 8, 8);
        EXPECT_TRUE(define.Add("walk", 100, 200, 16, 24, 4, "0,0,1,0,2,0,3,0", "1,1,1,1"));
        EXPECT_TRUE(define.Add("hit", 0, 0, 8, 8, 4, "10,2,11,2,12,2,13,2", "7,7,7,7"));
    }

    pyl::StepResult Frame(float delta = 2.0F) { return sprite_test::StepSprite(1, delta); }
    void Frames(std::int32_t count, float delta = 2.0F) {
        for (std::int32_t i = 0; i < count; ++i) Frame(delta);
    }
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (const std::string& line : engine_test::UndatedLogLines(dir / "data.log")) lines.push_back(line);
        return lines;
    }

    TempDir dir;
    pyl::Sprite sprite;
    pyl::SpriteAnimate animate;
    pyl::SpriteAnimateDefine define;
};

ENGINE_TEST(SpriteAnimateDefine, AddFillsTheFramesInOrderOrReversedAndGetIndexFindsThem) {
    Animations a;
    EXPECT_EQ(Store().AnimationCount, 3);  // entry 1 is the blank one Sprite::Init leaves
    const pyl::AnimationDefinition& walk = Store().AnimationDefinitions[2];
    EXPECT_EQ(walk.Name, "walk");
    EXPECT_EQ(walk.FrameCount, 4);
    EXPECT_EQ(walk.FrameWidth, 16);
    EXPECT_EQ(walk.XFrame[3], 2);
    EXPECT_EQ(walk.Texture[4], 1);

    // Leading numbers, rounded halves to even; a text without a number counts 0.
    ASSERT_TRUE(a.define.Add("Mixed Case", 0, 0, 8, 8, 3, "2.5,x, 3.5 px,1,-1,0", "5,5abc,6", true));
    const pyl::AnimationDefinition& mixed = Store().AnimationDefinitions[4];
    EXPECT_EQ(mixed.XFrame[3], 2);  // reversed: the first pair is the last frame
    EXPECT_EQ(mixed.YFrame[3], 0);
    EXPECT_EQ(mixed.XFrame[2], 4);
    EXPECT_EQ(mixed.XFrame[1], -1);
    EXPECT_EQ(mixed.Texture[3], 5);
    EXPECT_EQ(mixed.Texture[1], 6);
    EXPECT_EQ(a.define.GetIndex("MIXED CASE"), 4);
    EXPECT_EQ(a.define.GetIndex("run"), 0);

    // SpriteAnimate::Add writes at a number, growing the table with blank entries.
    ASSERT_TRUE(a.animate.Add(10, 1, 2, 3, 4, 1, "5,6", "7"));
    EXPECT_EQ(Store().AnimationCount, 10);
    EXPECT_EQ(Store().AnimationDefinitions[7].FrameCount, 0);
    EXPECT_EQ(Store().AnimationDefinitions[10].XFrame[1], 5);
    EXPECT_EQ(Store().AnimationDefinitions[10].Name, "");
    EXPECT_EQ(Store().AnimationDefinitions[4].Name, "Mixed Case");

    // A number no table could hold is refused, the table left as it was.
    for (const std::int32_t absurd : {pyl::kMaxAnimationNumber + 1, std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_FALSE(a.animate.Add(absurd, 1, 2, 3, 4, 1, "5,6", "7")) << absurd;
        EXPECT_EQ(Store().AnimationCount, 10);
        EXPECT_EQ(Store().AnimationDefinitions.size(), 11U);
    }
    EXPECT_TRUE(a.animate.Add(pyl::kMaxAnimationNumber, 1, 2, 3, 4, 1, "5,6", "7"));
    EXPECT_EQ(Store().AnimationCount, pyl::kMaxAnimationNumber);
}

ENGINE_TEST(SpriteAnimateDefine, FaultyFrameTextsAreLoggedAndChangeNothing) {
    struct Case {
        std::int32_t length;
        std::string frames, textures;
        const char* heading;
        const char* reason;
    };
    std::string frames65;
    std::string textures65;
    for (int i = 0; i < 65; ++i) {
        frames65 += i == 0 ? "0,0" : ",0,0";
        textures65 += i == 0 ? "1" : ",1";
    }
    const char* mismatch = "Passed frame total does not match string parameter Length.";
    const Case cases[] = {
        {3, "0,0,1,0,2", "5,5,5", "Error. (AnimateDefine Add)", mismatch},  // 2.5 frames
        {3, "0,0,1,0,2,0", "5,5", "Error. (AnimateDefine Add)", mismatch},
        {0, "", "", "Error. (AnimateDefine.Add)", "Frame total < 1."},
        {65, frames65, textures65, "Error. (AnimateDefine.Add)", "Frame total > 64."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Animations a;
        EXPECT_FALSE(a.define.Add("bad", 0, 0, 8, 8, c.length, c.frames, c.textures));
        EXPECT_FALSE(a.animate.Add(2, 0, 0, 8, 8, c.length, c.frames, c.textures));
        EXPECT_EQ(Store().AnimationCount, 3);
        EXPECT_EQ(Store().AnimationDefinitions[2].Name, "walk");
        EXPECT_EQ(a.Log(), (std::vector<std::string>{std::string(38, '-'), c.heading, c.reason, std::string(38, '-'),
                                                     "Error. (Animate.Add)", c.reason}));
    }
}

ENGINE_TEST(SpriteAnimate, ModesPlayTheFourFramesAndEndAsTheySay) {
    // 0.25 frames per ms at 2 ms a frame: half a frame per step, the list ends in the eighth step.
    struct Case {
        const char* what;
        std::function<void(pyl::SpriteAnimate&)> start;
        std::int32_t mode;  // after the eighth step
        float position;
        std::int32_t xFrame;
        std::int32_t enabled;
        std::int32_t animIndex;
    };
    const Case cases[] = {
        {"repeat wraps to exactly frame 1", [](pyl::SpriteAnimate& s) { s.Repeat(1, 2, 0.25F); }, 1, 1.0F, 0, 1, 2},
        {"once stays on the last frame", [](pyl::SpriteAnimate& s) { s.Once(1, 2, 0.25F); }, 0, 4.0F, 3, 1, 2},
        {"collide switches off", [](pyl::SpriteAnimate& s) { s.Collide(1, 2, 0.25F); }, 2, 1.0F, 3, 0, 2},
        {"once then off switches off", [](pyl::SpriteAnimate& s) { s.OnceThenTurnOff(1, 2, 0.25F); }, 6, 1.0F, 3, 0, 2},
        {"hit goes on with its follow-up, repeating", [](pyl::SpriteAnimate& s) { s.Hit(1, 2, 0.25F, 3, 0.5F); }, 1,
         1.0F, 10, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animations a;
        c.start(a.animate);
        EXPECT_EQ(Rec(1).Width, 16);
        EXPECT_EQ(Rec(1).SrcY, 200);
        a.Frames(2);
        EXPECT_EQ(Rec(1).XFrame, 1);  // position 2.0
        a.Frames(5);
        EXPECT_EQ(Rec(1).XFrame, 3);  // position 4.5
        EXPECT_EQ(a.Frame(), c.enabled == 1 ? pyl::StepResult::Stepped : pyl::StepResult::SwitchedOff);
        EXPECT_EQ(Rec(1).AnimMode, c.mode);
        EXPECT_EQ(Rec(1).AnimPosition, c.position);
        EXPECT_EQ(Rec(1).XFrame, c.xFrame);
        EXPECT_EQ(Rec(1).Enabled, c.enabled);
        EXPECT_EQ(Rec(1).AnimIndex, c.animIndex);
        EXPECT_EQ(a.animate.IsAnimating(1), c.enabled == 1 && c.mode != 0);
    }
    Animations a;
    a.animate.Collide(1, 2, 0.25F);
    EXPECT_FALSE(Rec(1).CollideEnabled);
    a.animate.Hit(1, 2, 0.25F, 3, 0.5F);
    a.Frames(8);
    EXPECT_EQ(Rec(1).Width, 8);  // the follow-up's grid
    EXPECT_EQ(Rec(1).Texture, 7);
}

ENGINE_TEST(SpriteAnimate, DirectionFollowsTheMovementAndHitAndDirectionFallsBackToIt) {
    Animations a;
    // Direction 2 plays definition 2, direction 6 plays 3, the others have none.
    EXPECT_FALSE(a.animate.Direction(1, 2.0F, "0,0,0,0,2,1,0,0,0,0,0,0,3,1,0,0,0"));
    EXPECT_FALSE(a.animate.Direction(1, 2.0F, "0,0,0,0,2,1,0,0,0,0,0,0,3,1,0,0,0,0,0"));
    EXPECT_EQ(Rec(1).AnimMode, 0);
    ASSERT_TRUE(a.animate.Direction(1, 2.0F, "0,0,0,0,2,0.4,0,0,0,0,0,0,3,1,0,0,0,0"));
    EXPECT_EQ(Rec(1).AnimMode, 5);
    EXPECT_EQ(Rec(1).AnimIndex, 2);
    EXPECT_EQ(Rec(1).AnimSpeed, 0.0F);  // 0.4 rounds to 0
    a.Frame();
    EXPECT_EQ(Rec(1).XFrame, 0);

    Rec(1).MoveDirection = 6;  // a direction with an animation: its frame 1 in this very frame
    a.Frame();
    EXPECT_EQ(Rec(1).AnimIndex, 3);
    EXPECT_EQ(Rec(1).AnimPosition, 1.0F);
    EXPECT_EQ(Rec(1).XFrame, 10);
    EXPECT_EQ(Rec(1).Width, 8);
    Rec(1).MoveDirection = 4;  // none: the animation plays on, the direction is recorded
    a.Frame();
    EXPECT_EQ(Rec(1).AnimIndex, 3);
    EXPECT_EQ(Rec(1).LastMoveDirection, 4);
    EXPECT_EQ(Rec(1).XFrame, 12);  // 1 + 1 x 2 frames on

    // Hit and direction: at the end of the hit the image keeps its frame for one frame, then mode 5 shows
    // frame 1 of the direction's animation.
    Rec(1).MoveDirection = 2;
    a.animate.HitAndDirection(1, 3, 0.25F);
    a.Frames(7);
    EXPECT_EQ(Rec(1).XFrame, 13);
    a.Frame();
    EXPECT_EQ(Rec(1).AnimMode, 5);
    EXPECT_EQ(Rec(1).XFrame, 13);
    a.Frame();
    EXPECT_EQ(Rec(1).AnimIndex, 2);
    EXPECT_EQ(Rec(1).XFrame, 0);
}

ENGINE_TEST(SpriteAnimate, RoboMoveStepsOnItsRhythmAndOtherModesOnlyShowTheirFrame) {
    Animations a;
    a.animate.RepeatRoboMove(1, 2, 100.0F, 5.0F, 0.0F, 0.0F, 0.0F, 62.0F, 100.0F);
    EXPECT_EQ(Rec(1).EngineType, 0);
    a.Frames(5, 16.7F);
    EXPECT_EQ(Rec(1).X, 50.0F);
    EXPECT_EQ(Rec(1).XFrame, 0);
    a.Frame(16.7F);  // the counter passes below 0 and restarts at 100
    EXPECT_EQ(Rec(1).X, 55.0F);
    EXPECT_EQ(Rec(1).XFrame, 1);
    EXPECT_EQ(Rec(1).BehaviourParam7, 100.0F);
    a.Frames(6, 16.7F);
    EXPECT_EQ(Rec(1).X, 60.0F);
    a.Frames(5, 16.7F);
    EXPECT_EQ(a.Frame(16.7F), pyl::StepResult::SwitchedOff);  // 65 is beyond 62
    EXPECT_EQ(Rec(1).Enabled, 0);
    EXPECT_EQ(Rec(1).AnimMode, 0);

    Animations other;
    other.animate.Repeat(1, 2, 0.25F);
    Rec(1).AnimMode = 9;
    other.animate.Position(1, 3.0F);
    other.Frames(4);
    EXPECT_EQ(other.animate.Position(1), 3.0F);
    EXPECT_EQ(Rec(1).XFrame, 2);

    // Pause keeps the mode for Continue; Off keeps the frame.
    other.animate.Repeat(1, 2, 0.25F);
    other.Frames(2);
    other.animate.Pause(1);
    other.Frames(3);
    EXPECT_EQ(other.animate.Position(1), 2.0F);
    other.animate.Continue(1);
    other.Frame();
    EXPECT_EQ(other.animate.Position(1), 2.5F);
    other.animate.Off(1);
    other.Frames(3);
    EXPECT_EQ(Rec(1).XFrame, 1);
    EXPECT_FALSE(other.animate.IsAnimating(1));
}

ENGINE_TEST(SpriteAnimate, FileInitReadsTheAnimationsKeepingTheNames) {
    Animations a;
    WriteText(a.dir / "anims.txt",
              "2\r\n"
              "0,0,32,32,2\r\n"
              "0,0,1,0\r\n"
              "1,2.6\r\n"
              "64, 64, 16, 16, 1\n"
              "3, 4\n"
              "9\n");
    ASSERT_TRUE(a.animate.FileInit("anims.txt", 4.0F));
    EXPECT_EQ(Store().AnimationCount, 2);
    ASSERT_EQ(Store().AnimationDefinitions.size(), 3U);
    const pyl::AnimationDefinition& first = Store().AnimationDefinitions[1];
    EXPECT_EQ(first.FrameCount, 2);
    EXPECT_EQ(first.XFrame[2], 1);
    EXPECT_EQ(first.Texture[1], 5);  // 1 moved by the offset 4
    EXPECT_EQ(first.Texture[2], 7);  // 2.6 rounds to 3
    const pyl::AnimationDefinition& second = Store().AnimationDefinitions[2];
    EXPECT_EQ(second.Name, "walk");
    EXPECT_EQ(second.SrcX, 64);
    EXPECT_EQ(second.YFrame[1], 4);
    EXPECT_EQ(second.Texture[1], 13);
    EXPECT_EQ(a.define.GetIndex("hit"), 0);
    EXPECT_TRUE(a.Log().empty());
}

// The count is a whole number however it is written; a count of 0 empties the table.
ENGINE_TEST(SpriteAnimate, FileInitTakesAWholeCountIncludingZero) {
    struct Case {
        const char* text;
        std::int32_t count;
    };
    const Case cases[] = {{"0\n", 0}, {" 1.0 \n0,0,8,8,1,0,0,1\n", 1}, {"2.\n0,0,8,8,1,0,0,1\n0,0,8,8,1,0,0,1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Animations a;
        WriteText(a.dir / "anims.txt", c.text);
        ASSERT_TRUE(a.animate.FileInit("anims.txt"));
        EXPECT_EQ(Store().AnimationCount, c.count);
        EXPECT_EQ(Store().AnimationDefinitions.size(), static_cast<std::size_t>(c.count) + 1);
        EXPECT_TRUE(a.Log().empty());
    }
}

// A refused file changes nothing and writes nothing to the log: the false result is the whole report.
ENGINE_TEST(SpriteAnimate, DamagedAnimationFilesAreRefusedWithNothingChanged) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"count -3", "-3\n0,0,8,8,1,0,0,1\n"},
        {"count with a fraction", "1.4\n0,0,8,8,1,0,0,1\n"},
        {"frame count 65", "1\n0,0,8,8,65\n" + std::string(400, '\n')},
        {"frame count 0", "1\n0,0,8,8,0\n0,0,1\n"},
        {"more animations than the file holds", "2000000000\n0,0,8,8,1,0,0,1\n"},
        {"file shorter than announced", "2\n0,0,8,8,1,0,0,1\n0,0,8,8,2,0,0\n"},
        {"a word among the numbers", "1\n0,0,8,eight,1,0,0,1\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animations a;
        const std::vector<pyl::AnimationDefinition> before = Store().AnimationDefinitions;
        WriteText(a.dir / "bad.txt", c.text);
        EXPECT_FALSE(a.animate.FileInit("bad.txt"));
        EXPECT_EQ(Store().AnimationCount, 3);
        ASSERT_EQ(Store().AnimationDefinitions.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(Store().AnimationDefinitions[i].Name, before[i].Name);
            EXPECT_EQ(Store().AnimationDefinitions[i].FrameCount, before[i].FrameCount);
            EXPECT_EQ(Store().AnimationDefinitions[i].XFrame, before[i].XFrame);
        }
        EXPECT_TRUE(a.Log().empty());
    }
    Animations missing;
    EXPECT_FALSE(missing.animate.FileInit("none.txt"));
    EXPECT_TRUE(missing.Log().empty());
}

}  // namespace
