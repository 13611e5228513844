// The player's weapons on a built sector, frame by frame on the manual clock with scripted mouse buttons:
// the pellet rhythm, the aim spread, missiles and grenades with their stock, the range of a throw, the
// press that is used up when nothing fires, and the search for a free shot sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "play/sector_play.h"
#include "pylengine/lib.h"
#include "pylengine/mouse.h"
#include "pylengine/scene.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylplatform/input/input_script.h"
#include "sector_world.h"
#include "shell/sprite_sheet.h"

namespace {

constexpr std::int32_t kWeaponsTurret = 10;
constexpr std::int32_t kWeaponsBase = 11;
constexpr float kCraftX = 500.0F;
constexpr float kCraftY = 380.0F;

class PlayerWeapons : public sector_test::SectorWorld {
protected:
    void SetUp() override {
        SectorWorld::SetUp();
        plat::InputScript().Reset();
        pyl::SpriteDefine& define = Engine().SpriteDefine();
        Build(1);
        ASSERT_TRUE(define.Activate(kWeaponsBase, vostrel::kSheetKorvanBase, kCraftX, kCraftY));
        ASSERT_TRUE(define.Activate(kWeaponsTurret, vostrel::kSheetKorvanTop, kCraftX, kCraftY));
        Sprites().Rotate(kWeaponsTurret, 90.0F);
        state_.Play.State = vostrel::PlayStateId::InPlay;
        state_.Play.NextPlayerShot = 60;
        Mouse().X(kCraftX + 100.0F);
        Mouse().Y(kCraftY);
        // One frame to settle the frame timing, then a history of 10 ms frames: the scene holds back a
        // frame shorter than the average, which would move the manual clock past the frames' own times.
        Engine().Scene().Begin();
        Engine().Scene().Render();
        Engine().Lib().InitDelta(100);
    }
    void TearDown() override {
        plat::InputScript().Reset();
        SectorWorld::TearDown();
    }

    pyl::Mouse& Mouse() { return Engine().Mouse(); }

    // One play frame 10 ms after the last: the input poll, then the weapons step.
    void Frame() {
        clock_.Advance(10);
        pyl::Scene& scene = Engine().Scene();
        scene.Begin();
        stepTick_ = Engine().Tick();
        vostrel::FirePlayerWeapons(state_);
        scene.Render();
        ASSERT_EQ(Engine().Tick(), stepTick_);
    }
    std::int32_t ShotsOn(std::int32_t kind) {
        std::int32_t on = 0;
        for (std::int32_t s = 60; s <= 99; ++s) on += Sprites().Enabled(s) && Sprites().ID1(s) == kind;
        return on;
    }
    // The compass heading of a shot's movement, in degrees 0 to 360.
    float Heading(std::int32_t shot) {
        const pyl::PylXY step = Engine().SpriteEngine().GetMoveDirection(shot);
        const double degrees = std::atan2(step.X, -step.Y) * 180.0 / std::acos(-1.0);
        return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : degrees);
    }
    // Sprites 60 to 99 on, but for those listed.
    void FillShotsExcept(const std::vector<std::int32_t>& free) {
        for (std::int32_t s = 60; s <= 99; ++s) {
            if (std::find(free.begin(), free.end(), s) == free.end()) {
                ASSERT_TRUE(Engine().SpriteDefine().Activate(s, vostrel::kSheetPellet, 0, 0));
            }
        }
    }

    std::int32_t stepTick_ = 0;  // the clock as the last weapons step saw it
};

TEST_F(PlayerWeapons, PelletsComeInBurstsOfThreeAtTheRhythmOfTheirLevel) {
    struct Case {
        std::int32_t Level;
        std::vector<std::int32_t> FireTimes;  // ms after the first frame; frames come 10 ms apart
    };
    // Each pellet comes in the first frame more than one shot gap after the last; the fourth waits for more
    // than one burst pause after the third.
    const Case cases[] = {{1, {0, 260, 520, 1530, 1790, 2050}},
                          {2, {0, 210, 420, 1180, 1390, 1600}},
                          {3, {0, 160, 320, 830, 990, 1150, 1660, 1820, 1980}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        Sprites().TurnOffAll();
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kWeaponsBase, vostrel::kSheetKorvanBase, kCraftX, kCraftY));
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kWeaponsTurret, vostrel::kSheetKorvanTop, kCraftX, kCraftY));
        state_.Play = vostrel::PlayState{};
        state_.Sector.PelletLevel = c.Level;
        plat::InputScript().PressButton(1);
        std::vector<std::int32_t> fired;
        std::int32_t before = 0;
        for (std::int32_t t = 0; t <= 2100; t += 10) {
            Frame();
            const std::int32_t on = ShotsOn(1);
            if (on > before) fired.push_back(t);
            EXPECT_LE(on - before, 1);
            before = on;
        }
        plat::InputScript().ReleaseButton(1);
        Frame();
        EXPECT_EQ(fired, c.FireTimes);
    }
}

TEST_F(PlayerWeapons, LettingGoOfTheButtonDoesNotEndABurst) {
    state_.Sector.PelletLevel = 1;
    plat::InputScript().PressButton(1);
    Frame();
    plat::InputScript().ReleaseButton(1);
    for (int i = 0; i < 60; ++i) Frame();  // 600 ms off the button: less than the burst pause
    plat::InputScript().PressButton(1);
    for (int i = 0; i < 80; ++i) Frame();  // 800 ms held: the burst's last two pellets, then the pause
    EXPECT_EQ(ShotsOn(1), 3);
    EXPECT_EQ(state_.Play.PelletBurstCount, 3);
}

TEST_F(PlayerWeapons, APelletStartsAtTheCraftAimedWithinItsLevelsSpreadOfTheTurret) {
    for (const std::int32_t level : {1, 3, 4, 5}) {
        SCOPED_TRACE(level);
        state_.Sector.PelletLevel = level;
        state_.Play.LastPelletTick.reset();
        Sprites().Rotate(kWeaponsTurret, 2.0F);  // near north, so a spread to the left crosses 0
        vostrel::GameRandom draws = state_.Sector.Random;
        plat::InputScript().PressButton(1);
        Frame();
        plat::InputScript().ReleaseButton(1);
        const std::int32_t shot = state_.Play.NextPlayerShot;
        ASSERT_TRUE(Sprites().Enabled(shot));
        EXPECT_EQ(Sprites().ID1(shot), 1);
        EXPECT_EQ(Sprites().ID2(shot), 0);
        EXPECT_EQ(Sprites().X(shot), kCraftX);
        EXPECT_EQ(Sprites().Y(shot), kCraftY);
        EXPECT_EQ(Sprites().Alpha(shot), 200.0F);
        EXPECT_EQ(Sprites().Scaled(shot), level > 3 ? 1.5F : 1.0F);
        EXPECT_EQ(Sprites().Rotate(shot), 0.0F);
        const pyl::PylRGB tint = Sprites().GetRGB(shot);
        EXPECT_EQ(tint.Red, 128.0F);
        EXPECT_EQ(tint.Green, 128.0F);
        EXPECT_EQ(tint.Blue, 255.0F);
        // The heading is the turret's moved by the difference of the game's next two draws, scaled to
        // 6 / level; the engine flies it at the nearest whole degree.
        const double r1 = draws.Next();
        const double r2 = draws.Next();
        double expected = 2.0 - 6.0 * r1 / level + 6.0 * r2 / level;
        if (expected < 0.0) expected += 360.0;
        const float speed = std::hypot(Engine().SpriteEngine().GetMoveDirection(shot).X,
                                       Engine().SpriteEngine().GetMoveDirection(shot).Y);
        EXPECT_NEAR(speed, 0.3F, 1e-5F);
        double off = std::fabs(Heading(shot) - expected);
        off = std::min(off, 360.0 - off);
        EXPECT_LE(off, 0.5 + 1e-3);
    }
}

TEST_F(PlayerWeapons, AMissileFliesAlongTheTurretAndUsesOneFromTheStock) {
    struct Case {
        float TurretRotation;
        bool Cheat1;
        std::int32_t StockAfter;
    };
    const Case cases[] = {{90.0F, false, 4}, {360.0F, false, 4}, {1.0F, false, 4}, {225.0F, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TurretRotation);
        state_.Play.LastMissileTick.reset();
        state_.Sector.MissileLevel = 2;
        state_.Sector.MissileStock = 5;
        state_.CheatCodes[0] = c.Cheat1;
        Sprites().Rotate(kWeaponsTurret, c.TurretRotation);
        plat::InputScript().PressButton(2);
        Frame();
        plat::InputScript().ReleaseButton(2);
        const std::int32_t shot = state_.Play.NextPlayerShot;
        ASSERT_TRUE(Sprites().Enabled(shot));
        EXPECT_EQ(Sprites().ID1(shot), 2);
        EXPECT_EQ(Sprites().ID2(shot), 0);
        EXPECT_EQ(Sprites().X(shot), kCraftX);
        EXPECT_EQ(Sprites().Y(shot), kCraftY);
        // Kept exactly as the turret had it, 360 included: the missile's own steering works from it.
        EXPECT_EQ(Sprites().Rotate(shot), c.TurretRotation);
        EXPECT_EQ(Sprites().Data(shot, 1), static_cast<float>(stepTick_));
        EXPECT_EQ(Engine().SpritePFX().ParticleTotal(shot), 50);
        double off = std::fabs(Heading(shot) - std::fmod(c.TurretRotation, 360.0F));
        EXPECT_LE(std::min(off, 360.0 - off), 1e-3);
        EXPECT_EQ(state_.Sector.MissileStock, c.StockAfter);
        Frame();
    }
}

TEST_F(PlayerWeapons, APressThatFiresNothingIsUsedUp) {
    // Each case blocks the shot, presses button 2, lifts the block while the button is still held, and
    // expects nothing until the button is pressed anew.
    struct Case {
        const char* Name;
        std::function<void()> Block;
        std::function<void()> Unblock;
    };
    const Case cases[] = {
        {"empty stock", [this] { state_.Sector.MissileStock = 0; }, [this] { state_.Sector.MissileStock = 3; }},
        {"within 750 ms of the last missile", [this] { state_.Play.LastMissileTick = clock_.Now(); },
         [] { /* the time runs out by itself */ }},
        {"no free shot sprite", [this] { FillShotsExcept({60}); }, [this] { Sprites().Enabled(80, false); }},
        {"grenade target too near",
         [this] {
             state_.Sector.MissileLevel = 5;
             Mouse().X(kCraftX + 20.0F);
         },
         [this] { Mouse().X(kCraftX + 100.0F); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sprites().TurnOffAll();
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kWeaponsBase, vostrel::kSheetKorvanBase, kCraftX, kCraftY));
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kWeaponsTurret, vostrel::kSheetKorvanTop, kCraftX, kCraftY));
        state_.Play = vostrel::PlayState{};
        state_.Sector.MissileLevel = 3;
        state_.Sector.MissileStock = 4;
        Mouse().X(kCraftX + 100.0F);
        c.Block();
        const std::int32_t stock = state_.Sector.MissileStock;
        plat::InputScript().PressButton(2);
        Frame();
        EXPECT_EQ(ShotsOn(2) + ShotsOn(3), 0);
        EXPECT_EQ(state_.Sector.MissileStock, stock);
        c.Unblock();
        const std::int32_t stockBeforeHeld = state_.Sector.MissileStock;
        for (int i = 0; i < 100; ++i) Frame();  // a second, held down
        EXPECT_EQ(ShotsOn(2) + ShotsOn(3), 0);
        EXPECT_EQ(state_.Sector.MissileStock, stockBeforeHeld);
        plat::InputScript().ReleaseButton(2);
        Frame();
        plat::InputScript().PressButton(2);
        Frame();
        plat::InputScript().ReleaseButton(2);
        Frame();
        EXPECT_EQ(ShotsOn(2) + ShotsOn(3), 1);
        EXPECT_EQ(state_.Sector.MissileStock, stockBeforeHeld - 1);
    }
}

TEST_F(PlayerWeapons, SecondMissileWaitsMoreThan750MsAfterTheFirst) {
    state_.Sector.MissileLevel = 1;
    state_.Sector.MissileStock = 5;
    // Presses one frame long: the first at 0 ms fires, those at 730 and exactly 750 ms come too soon and are
    // lost, the one at 770 ms fires, and the one at 1510 ms is too soon after it.
    const std::vector<std::int32_t> pressAt = {0, 730, 750, 770, 1510};
    std::vector<std::int32_t> firedAt;
    for (std::int32_t t = 0; t <= 1530; t += 10) {
        const bool press = std::find(pressAt.begin(), pressAt.end(), t) != pressAt.end();
        if (press)
            plat::InputScript().PressButton(2);
        else
            plat::InputScript().ReleaseButton(2);
        const std::int32_t before = ShotsOn(2);
        Frame();
        if (ShotsOn(2) > before) firedAt.push_back(t);
    }
    EXPECT_EQ(firedAt, (std::vector<std::int32_t>{0, 770}));
    EXPECT_EQ(state_.Sector.MissileStock, 3);
}

TEST_F(PlayerWeapons, AGrenadeIsThrownOnlyAtATargetFrom30To230Pixels) {
    struct Case {
        float Dx, Dy;
        bool Thrown;
    };
    const Case cases[] = {{20, 0, false},    {0, -30, true},  {18, 24, true},   {230, 0, true},
                          {-138, 184, true}, {231, 0, false}, {0, 29.5F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << ", " << c.Dy);
        Sprites().TurnOffAll();
        ASSERT_TRUE(Engine().SpriteDefine().Activate(kWeaponsBase, vostrel::kSheetKorvanBase, kCraftX, kCraftY));
        state_.Play = vostrel::PlayState{};
        state_.Sector.MissileLevel = 5;
        state_.Sector.MissileStock = 2;
        Mouse().X(kCraftX + c.Dx);
        Mouse().Y(kCraftY + c.Dy);
        plat::InputScript().PressButton(2);
        Frame();
        plat::InputScript().ReleaseButton(2);
        Frame();
        EXPECT_EQ(ShotsOn(3), c.Thrown ? 1 : 0);
        EXPECT_EQ(ShotsOn(2), 0);
        EXPECT_EQ(state_.Sector.MissileStock, c.Thrown ? 1 : 2);
    }
}

TEST_F(PlayerWeapons, AGrenadeStartsAtTheCraftWithItsPathInTheDataSlotsAndTumbles) {
    state_.Sector.MissileLevel = 5;
    state_.Sector.MissileStock = 5;
    state_.CheatCodes[0] = true;
    Mouse().X(kCraftX + 100.0F);
    Mouse().Y(kCraftY - 100.0F);
    plat::InputScript().PressButton(2);
    Frame();
    const std::int32_t shot = state_.Play.NextPlayerShot;
    ASSERT_TRUE(Sprites().Enabled(shot));
    EXPECT_EQ(Sprites().ID1(shot), 3);
    EXPECT_EQ(Sprites().ID2(shot), 0);
    EXPECT_EQ(Sprites().X(shot), kCraftX);
    EXPECT_EQ(Sprites().Y(shot), kCraftY);
    const float expected[] = {kCraftX, kCraftY, kCraftX + 100.0F, kCraftY - 100.0F, kCraftX, kCraftY, 44.0F};
    for (std::int32_t slot = 1; slot <= 7; ++slot) EXPECT_EQ(Sprites().Data(shot, slot), expected[slot - 1]) << slot;
    EXPECT_EQ(Sprites().Data(shot, 8), 0.0F);
    EXPECT_TRUE(Engine().SpriteEngine().IsRotating(shot));
    EXPECT_FALSE(Engine().SpriteEngine().IsMoving(shot));
    EXPECT_EQ(state_.Sector.MissileStock, 5);  // cheat code 1 refills it
}

TEST_F(PlayerWeapons, APelletAndAMissileOfOneFrameTakeTheNextTwoFreeSpritesPelletFirst) {
    FillShotsExcept({60, 62, 64, 65});
    state_.Sector.PelletLevel = 1;
    state_.Sector.MissileLevel = 1;
    state_.Sector.MissileStock = 5;
    plat::InputScript().PressButton(1);
    plat::InputScript().PressButton(2);
    Frame();
    EXPECT_EQ(Sprites().ID1(62), 1);
    EXPECT_EQ(Sprites().ID1(64), 2);
    EXPECT_FALSE(Sprites().Enabled(65));
    EXPECT_EQ(state_.Play.NextPlayerShot, 64);
}

TEST_F(PlayerWeapons, NothingFiresWhileNoShotSpriteIsFree) {
    FillShotsExcept({60});  // the cursor's own sprite is never taken
    state_.Sector.PelletLevel = 1;
    state_.Sector.MissileLevel = 1;
    state_.Sector.MissileStock = 5;
    plat::InputScript().PressButton(1);
    plat::InputScript().PressButton(2);
    Frame();
    EXPECT_FALSE(Sprites().Enabled(60));
    EXPECT_EQ(state_.Sector.MissileStock, 5);
    EXPECT_EQ(state_.Play.PelletBurstCount, 0);
    EXPECT_FALSE(state_.Play.LastPelletTick.has_value());
    EXPECT_FALSE(state_.Play.LastMissileTick.has_value());
    EXPECT_EQ(state_.Play.NextPlayerShot, 60);
}

TEST_F(PlayerWeapons, FindingAFreeShotSearchesUpwardFromTheCursorWrappingAndSkipsTheCursorItself) {
    struct Case {
        std::int32_t Cursor;
        std::vector<std::int32_t> Free;  // every other sprite of 60 to 99 is on
        std::int32_t Found;
        std::int32_t CursorAfter;
    };
    const Case cases[] = {
        {60, {61, 62}, 61, 61}, {75, {60, 70, 90}, 90, 90}, {99, {60, 98}, 60, 60}, {80, {70, 80}, 70, 70},
        {60, {60}, 0, 60},      {77, {77}, 0, 77},          {0, {60, 61}, 61, 61},  // a cursor outside the range starts
                                                                                    // over at 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cursor);
        for (std::int32_t s = 60; s <= 99; ++s)
            Sprites().Enabled(s, std::find(c.Free.begin(), c.Free.end(), s) == c.Free.end());
        state_.Play.NextPlayerShot = c.Cursor;
        EXPECT_EQ(vostrel::FindFreePlayerShot(state_), c.Found);
        EXPECT_EQ(state_.Play.NextPlayerShot, c.CursorAfter);
    }
}

}  // namespace
