// The sector test world made ready for whole games (its sprites defined from the sheet table): a settings
// store and a player, the 23 sound slots filled with a short silent sound, scripted input, and frames of the
// game procedure on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game_packs.h"
#include "play/run_game.h"
#include "pylengine/key.h"
#include "pylengine/mouse.h"
#include "pylengine/music.h"
#include "pylengine/sound.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/system/settings_store.h"
#include "sector_world.h"

namespace play_test {

class GameWorld : public sector_test::SectorWorld {
protected:
    void SetUp() override {
        plat::InputScript().Reset();
        SectorWorld::SetUp();
        pyl::PylarnEngine& engine = Engine();
        state_.Settings = std::make_unique<plat::SettingsStore>(state_.Paths.SettingsFile());
        state_.PlayerName = "Tester";
        testing_support::WriteText(state_.AppPath + "quiet.wav", testing_support::game_packs_detail::Wav());
        for (std::int32_t slot = 1; slot <= 23; ++slot) ASSERT_TRUE(engine.Sound().Load(slot, "quiet.wav"));
        state_.Volumes.Sfx = 2;
        state_.Volumes.Music = 2;
        // Every track is a short silent sound; the title track plays, looping, as the title screen leaves it.
        for (std::size_t track = 0; track < vostrel::kTrackCount; ++track) {
            state_.Tracks.Paths[track] = state_.AppPath + "quiet.wav";
            state_.Tracks.Titles[track] = "Track " + std::to_string(track + 1);
        }
        vostrel::PlayTrack(engine.Music(), state_.Tracks, state_.Volumes.Music, 1, true);
        state_.Tracks.PrevTrack = 0;
    }
    void TearDown() override {
        SectorWorld::TearDown();
        plat::InputScript().Reset();
    }

    // One frame of the game after `ms` milliseconds.
    void Frame(std::int32_t ms = 20) {
        clock_.Advance(ms);
        vostrel::RunGameFrame(state_);
    }
    // Frames until `done` (at most `limit`); the milliseconds they took.
    std::int32_t FramesUntil(const std::function<bool()>& done, int limit = 1000, std::int32_t ms = 20) {
        std::int32_t spent = 0;
        for (int i = 0; i < limit && !done(); ++i) {
            Frame(ms);
            spent += ms;
        }
        return spent;
    }
    void KeyDown(int key) { plat::InputScript().Press(key); }
    void KeyUp(int key) { plat::InputScript().Release(key); }
    // A key down for one frame and up in the next.
    void PressKey(int key) {
        KeyDown(key);
        Frame();
        KeyUp(key);
        Frame();
    }
    void MouseAt(float x, float y) {
        Engine().Mouse().X(x);
        Engine().Mouse().Y(y);
    }
    // In play state `state`, and in sub-state `sub` when one is given.
    bool InState(vostrel::PlayStateId state, std::optional<vostrel::SubStateId> sub = std::nullopt) const {
        return state_.Play.State == state && (!sub || state_.Play.SubState == *sub);
    }
    // A new game of `levelType` set up and run to its first info panel.
    void StartGame(std::int32_t levelType, bool practice = false) {
        state_.LevelType = levelType;
        state_.PracticeMode = practice;
        state_.ContinueGame = false;
        vostrel::SetUpGame(state_);
        Frame();
        ASSERT_TRUE(InState(vostrel::PlayStateId::PreLevel, vostrel::SubStateId::ShowInfo));
    }
    // From the info panel into play; the panel first sees the button up, as a player's first press finds it.
    void EnterPlay() {
        Frame();
        plat::InputScript().PressButton(1);
        Frame();
        plat::InputScript().ReleaseButton(1);
        FramesUntil([this] { return InState(vostrel::PlayStateId::InPlay); }, 1000);
        ASSERT_TRUE(InState(vostrel::PlayStateId::InPlay))
            << vostrel::PlayStateName(state_.Play.State) << "/" << vostrel::SubStateName(state_.Play.SubState) << " "
            << Sprites().Enabled(10) << " " << Sprites().Alpha(10);
    }
};

}  // namespace play_test
