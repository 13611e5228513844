// The game-over screen: it stays through Esc and other keys and ends the game on Space; the share of the money
// each cheat code costs on its own.
#include <gtest/gtest.h>

#include "actors/code_penalties.h"
#include "game_world.h"
#include "pylengine/music.h"
#include "pylplatform/input/key_codes.h"

namespace {

using play_test::GameWorld;

class GameOver : public GameWorld {};

TEST_F(GameOver, StaysThroughEscAndEndsTheGameOnSpace) {
    StartGame(3);
    state_.Play.State = vostrel::PlayStateId::GameOver;
    state_.Play.SubState = vostrel::SubStateId::None;
    state_.Play.ScoreRankPosition = -1;
    state_.KeepRunning = false;
    state_.MusicHold = false;
    for (const int key : {plat::kKeyEscape, plat::kKeyY, plat::kKeyN}) {
        KeyDown(key);
        Frame();
        Frame();
        KeyUp(key);
        EXPECT_TRUE(InState(vostrel::PlayStateId::GameOver, vostrel::SubStateId::None)) << key;
        EXPECT_FALSE(state_.Play.LeaveGame) << key;
    }
    KeyDown(plat::kKeySpace);
    Frame();
    EXPECT_TRUE(state_.Play.LeaveGame);
    EXPECT_TRUE(state_.KeepRunning);
    EXPECT_TRUE(state_.MusicHold);
    EXPECT_FALSE(Engine().Music().IsPlaying());
}

TEST(CodePenalties, EachCodeCostsItsOwnShare) {
    struct Case {
        std::int32_t Code;
        std::int32_t Left;  // of 10,000 with this code alone on
    };
    const Case cases[] = {
        {1, 8500},  {2, 9000}, {3, 9500},  {4, 5500},  {5, 7500},  {6, 10000},  {7, 8500},
        {8, 10000}, {9, 7000}, {10, 7500}, {11, 8500}, {12, 8000}, {13, 10000}, {14, 5500},
    };
    for (const Case& c : cases) {
        std::array<bool, vostrel::kCheatCodeCount> codes{};
        codes[static_cast<std::size_t>(c.Code - 1)] = true;
        EXPECT_EQ(vostrel::ApplyCodePenalties(codes, 10000), c.Left) << "code " << c.Code;
        EXPECT_EQ(vostrel::AnyPenalizedCodeActive(codes), c.Left != 10000) << "code " << c.Code;
    }
}

}  // namespace
