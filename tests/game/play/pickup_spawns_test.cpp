// Pick-up spawns on a built sector with a seeded random source and the spawn timer on the manual clock:
// the caps by shield and missile stock, the draws made at every timer event, the cells a pick-up may take,
// and how a new pick-up comes into play.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/scene.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/timer.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

// A fixed seed makes the random draws the same on every run, so the tests that depend on chance
// give repeatable results.
constexpr std::uint32_t kSeed = 20261217;

class PickUpSpawns : public sector_test::SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        Build(1);
        // Timer 2 is the one the spawn step waits for. With a period of 5000 ms, one Frame(5000)
        // brings one spawn event.
        Engine().Timer().Configure(2, 5000, true);
        vostrel::SeedGame(state_, kSeed);
    }

    // One frame `ms` after the last: the timers advance, then the spawn step.
    void Frame(std::int32_t ms) {
        // The clock has to move before Begin, since the spawn step sees only the timer events of
        // the frame that Begin has opened.
        clock_.Advance(ms);
        pyl::Scene& scene = Engine().Scene();
        scene.Begin();
        vostrel::SpawnPickUps(state_);
        scene.Render();
    }
    std::int32_t PickUpsOn(std::int32_t first, std::int32_t last, std::int32_t kind) {
        std::int32_t on = 0;
        for (std::int32_t s = first; s <= last; ++s) on += Sprites().Enabled(s) && Sprites().ID1(s) == kind;
        return on;
    }
    // Every cell a wall but the listed floor cells.
    void OnlyFloorAt(const std::vector<vostrel::FieldCell>& cells) {
        // The whole field is walled first and the listed cells are opened afterwards. In the other
        // order the fill would close them again.
        for (std::int32_t row = 0; row < vostrel::kSectorRows; ++row) {
            for (std::int32_t column = 0; column < vostrel::kSectorColumns; ++column)
                Map().Value(static_cast<float>(column), static_cast<float>(row), vostrel::kSectorLayer, 1.0F);
        }
        for (const vostrel::FieldCell& cell : cells)
            Map().Value(static_cast<float>(cell.Column), static_cast<float>(cell.Row), vostrel::kSectorLayer, 0.0F);
    }
};

TEST_F(PickUpSpawns, PickUpsGrowToTheCapsOfShieldAndStockAndNoFurther) {
    struct Case {
        std::int32_t Shield;
        std::int32_t Stock;
        std::int32_t ShieldCap;
        std::int32_t MissileCap;
    };
    // A shield of 8 or more allows one shield pick-up, 7 to 5 allow two, and 4 or less allows
    // three. A full stock of 5 allows one missile pick-up and any smaller stock allows two.
    const Case cases[] = {{10, 5, 1, 1}, {8, 4, 1, 2}, {7, 1, 2, 2}, {5, 0, 2, 2}, {4, 3, 3, 2}, {0, 2, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shield " << c.Shield << ", stock " << c.Stock);
        // Sprites and counters are cleared together, because the checks below compare the counters
        // with the sprites that are on: slots 4 to 6 for shields, 7 to 9 for missiles.
        for (std::int32_t s = 4; s <= 9; ++s) Sprites().Enabled(s, false);
        state_.Sector.ShieldPickUpsOut = 0;
        state_.Sector.MissilePickUpsOut = 0;
        state_.Sector.Shield = c.Shield;
        state_.Sector.MissileStock = c.Stock;
        // A spawn is a matter of chance, so many events are run. The caps are checked after each
        // one, to catch an overshoot at once, and the checks after the loop show that the caps
        // were really reached.
        for (int event = 0; event < 80; ++event) {
            Frame(5000);
            ASSERT_LE(state_.Sector.ShieldPickUpsOut, c.ShieldCap);
            ASSERT_LE(state_.Sector.MissilePickUpsOut, c.MissileCap);
            ASSERT_EQ(PickUpsOn(4, 6, vostrel::kPickUpShield), state_.Sector.ShieldPickUpsOut);
            ASSERT_EQ(PickUpsOn(7, 9, vostrel::kPickUpMissile), state_.Sector.MissilePickUpsOut);
        }
        EXPECT_EQ(state_.Sector.ShieldPickUpsOut, c.ShieldCap);
        EXPECT_EQ(state_.Sector.MissilePickUpsOut, c.MissileCap);
    }
}

TEST_F(PickUpSpawns, AnEmptyStockBringsAMissilePickUpAtEveryEventUntilTwoAreOut) {
    state_.Sector.MissileStock = 0;
    Frame(5000);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 1);
    Frame(5000);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 2);
    // Collecting slot 7 frees it and lowers the count to one, so the next event has room for one
    // more missile pick-up and puts it back in slot 7.
    vostrel::CollectPickUp(state_, 7);
    state_.Sector.MissileStock = 0;  // taking it filled the stock
    Frame(5000);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 2);
    EXPECT_TRUE(Sprites().Enabled(7));
}

TEST_F(PickUpSpawns, OnlyTheSpawnTimerLetsAnEventThrough) {
    state_.Sector.MissileStock = 0;
    // With an empty stock the missile pick-up is certain, so a count of 0 after 4999 ms can only
    // be due to the timer. One more millisecond completes the period.
    Frame(4999);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 0);
    Frame(1);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 1);
}

TEST_F(PickUpSpawns, EveryChanceIsDrawnAtEveryEventEvenWhenTheCapsAreReached) {
    // Shield, then two missile chances: three draws of the engine's random source, and no more.
    pyl::Lib& lib = Engine().Lib();
    // The number that follows three draws from the seed serves as a fingerprint. A spawn step that
    // starts from the same seed and makes one draw more or fewer leaves the source elsewhere and
    // gives another number.
    vostrel::SeedGame(state_, kSeed);
    for (int draw = 0; draw < 3; ++draw) static_cast<void>(lib.Chance(50));
    const std::int32_t afterThreeDraws = lib.GetNumber(0, 1000000000);

    struct Case {
        std::int32_t Shield, ShieldOut, Stock, MissileOut;
    };
    // In each row both counts already stand at their caps, so nothing is placed and no draws for
    // choosing a cell are added to the three chances.
    for (const Case& c : {Case{10, 1, 5, 1}, Case{2, 3, 0, 2}, Case{6, 2, 3, 2}}) {
        SCOPED_TRACE(c.Shield);
        state_.Sector.Shield = c.Shield;
        state_.Sector.ShieldPickUpsOut = c.ShieldOut;
        state_.Sector.MissileStock = c.Stock;
        state_.Sector.MissilePickUpsOut = c.MissileOut;
        clock_.Advance(5000);
        Engine().Scene().Begin();
        // Frame() is not used here because the seed must be set directly before the spawn step,
        // and the next number read directly after it, with nothing between that might draw as
        // well.
        vostrel::SeedGame(state_, kSeed);
        vostrel::SpawnPickUps(state_);
        EXPECT_EQ(lib.GetNumber(0, 1000000000), afterThreeDraws);
        Engine().Scene().Render();
        EXPECT_FALSE(Sprites().IsAnyOfTheseOn(4, 9));
    }
}

TEST_F(PickUpSpawns, APickUpCellIsAFloorCellWithoutAGemAtItsCentre) {
    for (int draw = 0; draw < 300; ++draw) {
        const std::optional<vostrel::FieldCell> cell = vostrel::FindPickUpCell(state_);
        ASSERT_TRUE(cell.has_value());
        ASSERT_EQ(Tile(cell->Column, cell->Row), vostrel::kTileFloor);
        ASSERT_TRUE(
            vostrel::IsCellClearOfGems(state_, vostrel::CellCentre(cell->Column), vostrel::CellCentre(cell->Row)));
    }

    // Two floor cells, a gem standing on one: only the other will do. A gem beside a centre does not count.
    OnlyFloorAt({{3, 3}, {20, 15}});
    ASSERT_TRUE(
        Engine().SpriteDefine().Activate(15, vostrel::kSheetGemRed, vostrel::CellCentre(3), vostrel::CellCentre(3)));
    for (int draw = 0; draw < 5; ++draw) {
        const std::optional<vostrel::FieldCell> cell = vostrel::FindPickUpCell(state_);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->Column, 20);
        EXPECT_EQ(cell->Row, 15);
    }
    // One pixel off the centre is enough to make the cell free again.
    Sprites().X(15, vostrel::CellCentre(3) + 1.0F);
    bool tookTheOther = false;
    // The result can be read without a check, since the cell at (20, 15) is free throughout and so
    // the search cannot come back empty. Either cell may be drawn, hence the repeated tries.
    for (int draw = 0; draw < 40 && !tookTheOther; ++draw) tookTheOther = vostrel::FindPickUpCell(state_)->Column == 3;
    EXPECT_TRUE(tookTheOther);
}

TEST_F(PickUpSpawns, WithNoCellFreeNoPickUpIsPlaced) {
    OnlyFloorAt({{5, 5}});
    ASSERT_TRUE(
        Engine().SpriteDefine().Activate(20, vostrel::kSheetGemRed, vostrel::CellCentre(5), vostrel::CellCentre(5)));
    // The only floor cell holds a gem, so the search returns nothing. The event below would surely
    // bring a missile pick-up, yet it must leave both the counter and the sprites untouched.
    EXPECT_FALSE(vostrel::FindPickUpCell(state_).has_value());
    state_.Sector.MissileStock = 0;
    Frame(5000);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 0);
    EXPECT_FALSE(Sprites().IsAnyOfTheseOn(4, 9));
}

TEST_F(PickUpSpawns, ANewPickUpFadesInAndCirclesItsCellCentre) {
    state_.Sector.Shield = -5;  // a chance above 100 percent
    state_.Sector.MissileStock = 0;
    Frame(5000);
    for (const std::int32_t slot : {4, 7}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(Sprites().Enabled(slot));
        EXPECT_EQ(Sprites().ID1(slot), slot == 4 ? vostrel::kPickUpShield : vostrel::kPickUpMissile);
        EXPECT_EQ(Sprites().ID2(slot), 0);
        EXPECT_EQ(Sprites().Alpha(slot), 0.0F);
    }
    // The positions are taken before the first Sprites().Render(), while the pick-ups still stand
    // on their cell centres. Later positions are measured against them.
    const float centreX[] = {Sprites().X(4), Sprites().X(7)};
    const float centreY[] = {Sprites().Y(4), Sprites().Y(7)};
    for (int i = 0; i < 2; ++i) {
        // Cells are 40 pixels wide with the centre 20 in, so column 3 has its centre at 140, and
        // 140 - 20 is a multiple of 40.
        EXPECT_EQ(std::fmod(centreX[i] - 20.0F, 40.0F), 0.0F);
        EXPECT_EQ(std::fmod(centreY[i] - 20.0F, 40.0F), 0.0F);
        EXPECT_EQ(Tile(static_cast<std::int32_t>(centreX[i]) / 40, static_cast<std::int32_t>(centreY[i]) / 40),
                  vostrel::kTileFloor);
    }

    pyl::Scene& scene = Engine().Scene();
    float lastAlpha = 0.0F;
    for (int frame = 0; frame < 200; ++frame) {
        clock_.Advance(20);
        scene.Begin();
        // Rendering the sprites is what moves and fades them, which Frame() does not do. The spawn
        // step is not called in this loop, so the two counts must still be 1 at the end.
        Sprites().Render();
        scene.Render();
        for (int i = 0; i < 2; ++i) {
            const std::int32_t slot = i == 0 ? 4 : 7;
            EXPECT_NEAR(std::hypot(Sprites().X(slot) - centreX[i], Sprites().Y(slot) - centreY[i]), 7.0F, 0.01F);
            // Both slots are compared with slot 4's opacity in the previous frame. That works
            // because they came into play in the same event and fade in together.
            EXPECT_GE(Sprites().Alpha(slot), lastAlpha);
            EXPECT_LE(Sprites().Alpha(slot), 200.0F);
        }
        lastAlpha = Sprites().Alpha(4);
    }
    // The 200 frames of 20 ms make 4000 ms, by which time the fade has ended at its ceiling of
    // 200.
    EXPECT_EQ(Sprites().Alpha(4), 200.0F);
    EXPECT_EQ(Sprites().Alpha(7), 200.0F);
    EXPECT_EQ(state_.Sector.ShieldPickUpsOut, 1);
    EXPECT_EQ(state_.Sector.MissilePickUpsOut, 1);
}

}  // namespace
