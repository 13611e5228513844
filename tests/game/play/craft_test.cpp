// The craft stage on a built sector with scripted keys and mouse: the cell step by every key combination
// that matters (diagonals past wall corners, opposite keys, the outer ring, walls, gems and shots in the
// way, cheat code 5), the move speed, the heads-up panel keeping clear of the craft, the turret, the
// crosshair and the shield ring.
#include "play/craft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "craft_world.h"
#include "shell/sprite_sheet.h"

namespace {

using craft_test::kBase;
using craft_test::kCrossHair;
using craft_test::kHud;
using craft_test::kShieldRing;
using craft_test::kTurret;

constexpr std::int32_t kWall = vostrel::kTileFirstWall;
constexpr std::int32_t kCracked = vostrel::kTileFirstCracked;

// SetUp in CraftWorld brings in map 1, so a test starts with that map's walls and gems around the
// craft. OpenSpace replaces the part within reach of one step, which keeps the expected moves
// independent of the map.
class CraftStage : public craft_test::CraftWorld {
protected:
    // The craft at (column, row) with its eight neighbours floor and no gem anywhere.
    void OpenSpace(std::int32_t column, std::int32_t row) {
        // Enabled gems block a step just as walls do, so clearing tiles alone would not open the
        // space.
        ClearGems();
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            // Writing the whole 3 x 3 block also wipes the tiles an earlier case left there; cells
            // further out keep their old codes.
            for (std::int32_t dx = -1; dx <= 1; ++dx) SetTile(column + dx, row + dy, vostrel::kTileFloor);
        }
        // This sets the target cell and the base sprite's position together. If they differed, the
        // craft would count as still travelling and its keys would be ignored.
        PlaceCraft(column, row);
    }
};

// An offset from the craft's cell, not a map position: with the craft at (6, 6), {1, -1, code}
// closes cell (7, 5).
struct TileAt {
    std::int32_t Dx, Dy, Code;
};

TEST_F(CraftStage, MovesByTheKeyCombinationsHeldOnArrival) {
    using namespace plat;
    struct Case {
        std::string Name;
        std::vector<int> Keys;
        std::vector<TileAt> Tiles;  // around the craft's cell
        bool Cheat5;
        std::int32_t Dx, Dy;  // the target cell afterwards
    };
    // For a diagonal pair the vertical neighbour decides. With W and D held and only (7, 6)
    // walled, the craft still cuts the corner to (7, 5). With (6, 5) walled it goes sideways to
    // (7, 6), though (7, 5) is floor. With (7, 5) itself walled it goes up to (6, 5). Opposite
    // keys cancel out unless the cell above is closed, in which case down wins.
    const std::vector<Case> cases = {
        {"up and right past a wall corner", {kKeyW, kKeyD}, {{1, 0, kWall}}, false, 1, -1},
        {"up and right with the cell above closed", {kKeyW, kKeyD}, {{0, -1, kWall}}, false, 1, 0},
        {"down and left past a wall corner", {kKeyDown, kKeyLeft}, {{-1, 0, kWall}}, false, -1, 1},
        {"diagonal cell closed", {kKeyW, kKeyD}, {{1, -1, kWall}}, false, 0, -1},
        {"up and down stay", {kKeyW, kKeyS}, {}, false, 0, 0},
        {"up and down, above closed", {kKeyUp, kKeyS}, {{0, -1, kWall}}, false, 0, 1},
        {"left and right stay", {kKeyA, kKeyD}, {}, false, 0, 0},
        {"all four stay", {kKeyW, kKeyA, kKeyS, kKeyD}, {}, false, 0, 0},
        {"arrow up", {kKeyUp}, {}, false, 0, -1},
        {"arrow right onto a switch", {kKeyRight}, {{1, 0, vostrel::kTileSwitch}}, false, 1, 0},
        {"left onto the start cell", {kKeyA}, {{-1, 0, vostrel::kTileStart}}, false, -1, 0},
        {"down onto a gem site", {kKeyS}, {{0, 1, vostrel::kTileGemSite}}, false, 0, 1},
        {"a wall blocks", {kKeyW}, {{0, -1, kWall + 15}}, false, 0, 0},
        {"a cracked wall blocks", {kKeyS}, {{0, 1, kCracked}}, false, 0, 0},
        {"a code above the cracked walls blocks", {kKeyS}, {{0, 1, 40}}, false, 0, 0},
        {"cheat 5 goes through a wall", {kKeyW}, {{0, -1, kWall}}, true, 0, -1},
        {"cheat 5 goes through a cracked wall", {kKeyD}, {{1, 0, kCracked + 15}}, true, 1, 0},
        {"no key", {}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one fixture, so each has to restore the tiles and the craft's position
        // before adding its own obstacles.
        OpenSpace(6, 6);
        for (const TileAt& t : c.Tiles) SetTile(6 + t.Dx, 6 + t.Dy, t.Code);
        // The array counts from zero, so index 4 holds code 5. It is assigned in each case, false
        // included, so that the cheat does not carry over.
        state_.CheatCodes[4] = c.Cheat5;
        // Frame takes its keys as an initializer list, which a vector cannot supply, so they are
        // pressed and released by hand around a frame without keys.
        for (const int key : c.Keys) plat::InputScript().Press(key);
        CraftFrame();
        for (const int key : c.Keys) plat::InputScript().Release(key);
        // CellX and CellY read the target cell in the play state, not the sprite, so the result
        // shows before the base has travelled anywhere.
        EXPECT_EQ(CellX(), 6 + c.Dx);
        EXPECT_EQ(CellY(), 6 + c.Dy);
    }
}

TEST_F(CraftStage, NeverEntersTheOuterRing) {
    using namespace plat;
    struct Case {
        std::int32_t Column, Row;
        int Key;
    };
    // Each craft stands on the last inner cell and pushes outward, for example from row 1 toward
    // row 0 or from column 23 toward column 24.
    const Case cases[] = {{6, 1, kKeyW}, {6, 17, kKeyS}, {1, 6, kKeyA}, {23, 6, kKeyD}};
    // Cheat 5 lifts the wall check, so the second round shows that the outer limit holds
    // separately from it.
    for (const bool cheat5 : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Column << "," << c.Row << " cheat 5 " << cheat5);
            OpenSpace(c.Column, c.Row);
            // The ring cell itself is open: only the clamp keeps the craft inside.
            for (std::int32_t i = 0; i < vostrel::kSectorColumns; ++i) {
                SetTile(i, 0, vostrel::kTileFloor);
                SetTile(i, vostrel::kSectorRows - 1, vostrel::kTileFloor);
            }
            for (std::int32_t i = 0; i < vostrel::kSectorRows; ++i) {
                SetTile(0, i, vostrel::kTileFloor);
                SetTile(vostrel::kSectorColumns - 1, i, vostrel::kTileFloor);
            }
            state_.CheatCodes[4] = cheat5;
            CraftFrame({c.Key});
            EXPECT_EQ(CellX(), c.Column);
            EXPECT_EQ(CellY(), c.Row);
        }
    }
}

TEST_F(CraftStage, GemsBlockWhileEnabledButShotsAndPickUpsNever) {
    struct Case {
        std::string Name;
        std::int32_t Sprite;
        bool Enabled;
        bool Cheat5;
        bool Moves;
    };
    const Case cases[] = {
        {"a gem", vostrel::kGemFirst, true, false, false},
        {"a white diamond", vostrel::kDiamondFirst, true, false, false},
        {"a gem that is off", vostrel::kGemFirst, false, false, true},
        {"a gem under cheat 5", vostrel::kGemFirst, true, true, true},
        {"an enemy shot", vostrel::kEnemyShotFirst, true, false, true},
        {"a slider mine", vostrel::kEnemyShotFirst + 5, true, false, true},
        {"a pick-up", vostrel::kShieldPickUpFirst, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenSpace(6, 6);
        // The sprite stands on the centre of the cell to the right, x 300 and y 260, which is the
        // cell the D key asks for.
        const auto x = static_cast<float>(vostrel::CellCentre(7));
        const auto y = static_cast<float>(vostrel::CellCentre(6));
        Sprites().Activate(c.Sprite, x, y, 3, 0, 0, 0, 0, 40, 40, false, c.Enabled);
        // Both shot rows get the slider mine's kind and differ only in their sprite number.
        Sprites().ID1(c.Sprite, c.Sprite >= vostrel::kEnemyShotFirst ? vostrel::kShotSliderMine : 1);
        state_.CheatCodes[4] = c.Cheat5;
        CraftFrame({plat::kKeyD});
        EXPECT_EQ(CellX(), c.Moves ? 7 : 6);
        // OpenSpace switches off gems and diamonds only, so a shot would otherwise still be there
        // in the next case.
        Sprites().Enabled(c.Sprite, false);
    }
}

TEST_F(CraftStage, KeysAreIgnoredUntilTheBaseHasArrived) {
    OpenSpace(6, 6);
    // This commits cell 7 as the target, while the base still has to travel there from cell 6.
    CraftFrame({plat::kKeyD});
    ASSERT_EQ(CellX(), 7);
    // The base is still on its way: holding the key commits nothing more.
    Sprites().X(kBase, Sprites().X(kBase) + 5.0F);
    CraftFrame({plat::kKeyD});
    EXPECT_EQ(CellX(), 7);
    // Arrived: the next step is issued at once.
    Sprites().X(kBase, static_cast<float>(vostrel::CellCentre(7)));
    // OpenSpace(6, 6) cleared columns 5 to 7 only; column 8 still holds whatever the map put
    // there.
    SetTile(8, 6, vostrel::kTileFloor);
    CraftFrame({plat::kKeyD});
    EXPECT_EQ(CellX(), 8);
}

TEST_F(CraftStage, TheBaseMovesAtItsSpeedAndFasterWithCheat3) {
    for (const bool cheat3 : {false, true}) {
        OpenSpace(6, 6);
        state_.CheatCodes[2] = cheat3;
        CraftFrame({plat::kKeyD});
        // Read after the move is issued but before the sprites are rendered, so the difference
        // below is the travel of a single render pass.
        const float startX = Sprites().X(kBase);
        Frame({}, [this] {
            // A fixed delta makes the distance exact: 10 units give 2 pixels, or 3 with the cheat,
            // whatever the clock says.
            Engine().Delta(10.0F);
            Sprites().Render();
        });
        EXPECT_NEAR(Sprites().X(kBase) - startX, cheat3 ? 3.0F : 2.0F, 1e-4F) << "cheat 3 " << cheat3;
        EXPECT_EQ(Sprites().Y(kBase), static_cast<float>(vostrel::CellCentre(6)));
    }
    // Enough frames put it exactly on the target cell's centre.
    for (int i = 0; i < 20; ++i) {
        // The last round ran with cheat 3 and covered 3 of the 40 pixels. At 3 a frame the other
        // 37 take 13 frames, so the remaining frames also show that the base stops on the centre
        // and does not overshoot.
        Frame({}, [this] {
            Engine().Delta(10.0F);
            Sprites().Render();
        });
    }
    EXPECT_EQ(Sprites().X(kBase), static_cast<float>(vostrel::CellCentre(7)));
}

TEST_F(CraftStage, ThePanelKeepsToTheSideAwayFromTheBase) {
    struct Case {
        float BaseX;
        float PanelX;  // where the panel stands before the frame
        bool Moves;
        float Target;
    };
    // Below x 400 the panel belongs at 810 and above 600 at 10. From 400 to 600, both ends
    // included, it stays where it is, so a base hovering near the middle does not send it back and
    // forth. The last row starts the panel at 500 to show that it need not be at either side to be
    // sent to 10.
    const Case cases[] = {
        {399.0F, 10.0F, true, 810.0F}, {400.0F, 10.0F, false, 10.0F},   {600.0F, 810.0F, false, 810.0F},
        {601.0F, 810.0F, true, 10.0F}, {399.0F, 810.0F, false, 810.0F}, {601.0F, 10.0F, false, 10.0F},
        {600.0F, 10.0F, false, 10.0F}, {400.0F, 810.0F, false, 810.0F}, {601.0F, 500.0F, true, 10.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base x " << c.BaseX << ", panel x " << c.PanelX);
        // Activating the panel anew puts it at the case's starting x, wherever the previous case
        // left it.
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kHud, vostrel::kSheetHud, c.PanelX, 10.0F));
        Sprites().X(kBase, c.BaseX);  // between cells: not arrived
        CraftFrame();
        // Checked before any sprite rendering, so it tells whether the craft stage issued a move;
        // the loop below then lets that move finish.
        EXPECT_EQ(Engine().SpriteEngine().IsMoving(kHud), c.Moves);
        for (int i = 0; i < 100; ++i) {
            Frame({}, [this] {
                Engine().Delta(10.0F);
                Sprites().Render();
            });
        }
        EXPECT_EQ(Sprites().X(kHud), c.Target);
        EXPECT_EQ(Sprites().Y(kHud), 10.0F);
    }
}

TEST_F(CraftStage, AimsTheTurretAndTheCrosshairAndScalesTheShieldRing) {
    PlaceCraft(6, 6);
    const float tx = Sprites().X(kTurret);
    const float ty = Sprites().Y(kTurret);
    struct Case {
        float MouseDx, MouseDy;
        float Turret, CrossHair;
    };
    // Angles run clockwise from straight up, which reads 360 rather than 0. The crosshair faces
    // back toward the turret: with the mouse to the right the turret is at 90 and the crosshair at
    // 270. With the mouse exactly on the turret there is no direction, and both read 360.
    const Case cases[] = {{100, 0, 90, 270}, {-100, 0, 270, 90}, {0, -100, 360, 179}, {0, 0, 360, 360}};
    for (const Case& c : cases) {
        Engine().Mouse().X(tx + c.MouseDx);
        Engine().Mouse().Y(ty + c.MouseDy);
        CraftFrame();
        EXPECT_EQ(Sprites().Rotate(kTurret), c.Turret);
        EXPECT_EQ(Sprites().X(kCrossHair), tx + c.MouseDx);
        EXPECT_EQ(Sprites().Y(kCrossHair), ty + c.MouseDy);
        EXPECT_EQ(Sprites().Rotate(kCrossHair), c.CrossHair);
    }

    // The scale is shield / 15 + 0.5, so 10 gives about 1.167 and 0 gives 0.5. A negative shield
    // is not clamped: -3 gives -0.2 + 0.5 = 0.3.
    for (const auto& [shield, scale] : {std::pair{10, 10.0 / 15.0 + 0.5}, std::pair{0, 0.5}, std::pair{-3, 0.3}}) {
        state_.Sector.Shield = shield;
        CraftFrame();
        EXPECT_FLOAT_EQ(Sprites().Scaled(kShieldRing), static_cast<float>(scale));
        // The stage also records the shield it saw this frame, negative values unchanged.
        EXPECT_EQ(state_.Play.ShieldAtFrameStart, shield);
    }
}

}  // namespace
