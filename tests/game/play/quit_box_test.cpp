// The quit box: which mouse positions are over its buttons, a held button answering at once, N before a
// Yes click of the same frame, and the answers by key.
#include <gtest/gtest.h>

#include "game_world.h"
#include "pylengine/music.h"
#include "pylengine/scene.h"
#include "pylengine/sprite.h"
#include "pylplatform/input/key_codes.h"

namespace {

using play_test::GameWorld;

class QuitBox : public GameWorld {
protected:
    // The box's answer in one frame with the mouse at (x, y) and button 1 held.
    std::int32_t AnswerAt(float x, float y) {
        plat::InputScript().PressButton(1);
        clock_.Advance(20);
        Engine().Scene().Begin();
        MouseAt(x, y);
        const std::int32_t answer = vostrel::ShowConfirmBox(state_, 385.0F, 300.0F, "Quit this game?");
        Engine().Scene().Render();
        return answer;
    }
    void OpenBox() {
        StartGame(2);
        KeyDown(plat::kKeyEscape);
        Frame();
        KeyUp(plat::kKeyEscape);
        ASSERT_TRUE(InState(vostrel::PlayStateId::Escape, vostrel::SubStateId::ShowInfo));
    }
};

TEST_F(QuitBox, ButtonsCountTheirEdgePixelsAndOneMore) {
    // Yes spans (419, 360) to (469, 380), No (499, 360) to (549, 380); a 2 x 2 box at the mouse touches a
    // button from one pixel left of and above it to its last pixel.
    struct Case {
        float X;
        float Y;
        std::int32_t Answer;
    };
    const Case cases[] = {
        {418, 370, 1}, {417, 370, 0}, {468, 370, 1}, {469, 370, 0}, {440, 359, 1}, {440, 358, 0},
        {440, 379, 1}, {440, 380, 0}, {498, 370, 2}, {497, 370, 0}, {548, 370, 2}, {549, 370, 0},
        {520, 359, 2}, {520, 380, 0}, {512, 400, 0}, {484, 370, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerAt(c.X, c.Y), c.Answer) << c.X << ", " << c.Y;
    plat::InputScript().ReleaseButton(1);
    clock_.Advance(20);
    Engine().Scene().Begin();
    MouseAt(440.0F, 370.0F);
    EXPECT_EQ(vostrel::ShowConfirmBox(state_, 385.0F, 300.0F, "Quit this game?"), 0);
    Engine().Scene().Render();
}

TEST_F(QuitBox, NBeatsAYesClickOfTheSameFrame) {
    OpenBox();
    plat::InputScript().PressButton(1);
    KeyDown(plat::kKeyN);
    KeyDown(plat::kKeyY);
    clock_.Advance(20);
    // The mouse is placed on Yes after the frame's poll, as a move of that frame would leave it.
    Engine().Scene().Begin();
    MouseAt(440.0F, 370.0F);
    vostrel::RunQuitBox(state_);
    Engine().Scene().Render();
    EXPECT_FALSE(state_.Play.LeaveGame);
    EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
    EXPECT_TRUE(Sprites().Enabled(2));
    EXPECT_EQ(Sprites().X(2), 440.0F);
}

TEST_F(QuitBox, AnswersByKeyAndByClick) {
    struct Case {
        const char* Name;
        int Key;
        float MouseX;
        bool Leaves;
    };
    const Case cases[] = {
        {"N", plat::kKeyN, 512.0F, false},
        {"Y", plat::kKeyY, 512.0F, true},
        {"No clicked", 0, 520.0F, false},
        {"Yes clicked", 0, 440.0F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenBox();
        state_.KeepRunning = false;
        state_.MusicHold = false;
        // A frame with the pointer away from the buttons answers nothing.
        Frame();
        EXPECT_TRUE(InState(vostrel::PlayStateId::Escape));
        if (c.Key != 0) KeyDown(c.Key);
        if (c.Key == 0) plat::InputScript().PressButton(1);
        clock_.Advance(20);
        Engine().Scene().Begin();
        MouseAt(c.MouseX, 370.0F);
        vostrel::RunQuitBox(state_);
        Engine().Scene().Render();
        if (c.Key != 0) KeyUp(c.Key);
        plat::InputScript().ReleaseButton(1);
        EXPECT_EQ(state_.Play.LeaveGame, c.Leaves);
        EXPECT_EQ(state_.KeepRunning, c.Leaves);
        EXPECT_EQ(state_.MusicHold, c.Leaves);
        if (!c.Leaves) {
            EXPECT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
        }
        Frame();
    }
}

}  // namespace
