// The play frame on a built sector: one frame runs every step and draws the sector's sprites.
#include <gtest/gtest.h>

#include "play/sector_play.h"
#include "pylengine/scene.h"
#include "sector_world.h"

namespace {

class PlayFrame : public sector_test::SectorWorld {};

TEST_F(PlayFrame, RunsOnABuiltSectorWithinAScene) {
    Build(1);
    state_.Play.State = vostrel::PlayStateId::InPlay;
    pyl::Scene& scene = state_.Engine->Scene();
    for (int frame = 0; frame < 3; ++frame) {
        scene.Begin();
        vostrel::RunPlayFrame(state_);
        scene.Render();
    }
    EXPECT_EQ(state_.Play.State, vostrel::PlayStateId::InPlay);
}

}  // namespace
