// The game-over screen: it stays through Esc and other keys and ends the game on Space.
#include <gtest/gtest.h>

#include "game_world.h"
#include "pylengine/music.h"
#include "pylplatform/input/key_codes.h"

namespace {

using play_test::GameWorld;

class GameOver : public GameWorld {};

TEST_F(GameOver, StaysThroughEscAndEndsTheGameOnSpace) {
    StartGame(3);
    state_.Play.State = vostrel::kStateGameOver;
    state_.Play.SubState.clear();
    state_.Play.ScoreRankPosition = -1;
    state_.KeepRunning = false;
    state_.MusicHold = false;
    for (const int key : {plat::kKeyEscape, plat::kKeyY, plat::kKeyN}) {
        KeyDown(key);
        Frame();
        Frame();
        KeyUp(key);
        EXPECT_TRUE(InState(vostrel::kStateGameOver, "")) << key;
        EXPECT_FALSE(state_.Play.LeaveGame) << key;
    }
    KeyDown(plat::kKeySpace);
    Frame();
    EXPECT_TRUE(state_.Play.LeaveGame);
    EXPECT_TRUE(state_.KeepRunning);
    EXPECT_TRUE(state_.MusicHold);
    EXPECT_FALSE(Engine().Music().IsPlaying());
}

}  // namespace
