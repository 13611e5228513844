// The heads-up display on a built sector with a measurable bonus font: the bonus in the money format
// centred on the panel, the weapon levels, the shield figure's colours, the stock icons and the grenade
// rings, and the display drawn within a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/color_strobes.h"
#include "craft_world.h"
#include "play/craft.h"
#include "pylengine/font.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "temp_dir.h"

namespace {

using craft_test::kHud;
using craft_test::kTurret;

// Every glyph of the bonus font is 5 pixels wide: with spacing 2 a text is 7 pixels a character, so an
// odd number of characters has an odd width whose half drops its remainder.
constexpr std::int32_t kGlyphAdvance = 7;

// Runs on the built world with two additions that make PlanHud's results exact: a font 2 whose
// text widths can be worked out by hand, and a ring strobe with known end colours.
class Hud : public craft_test::CraftWorld {
protected:
    void SetUp() override {
        CraftWorld::SetUp();
        // Each of the 224 glyphs adds one pair, so the loop bound must stay equal to the count in
        // the header. The 5 in each pair is the glyph width that kGlyphAdvance is built on, so
        // change the two together.
        std::string description = "8,1,224";
        for (int glyph = 0; glyph < 224; ++glyph) description += ",0,5";
        testing_support::WriteText(state_.AppPath + "font2.txt", description + "\r\n");
        plat::gfx::Image image;
        image.width = 64;
        image.height = 64;
        image.pixels.assign(64 * 64, 0xFFFFFFFFU);
        ASSERT_EQ(plat::gfx::SaveImageToFile(state_.AppPath + "font2.bmp", plat::gfx::ImageFileType::kBmp, image),
                  plat::gfx::kOk);
        // The order matters: the bitmap and the description are written first, the bitmap becomes
        // texture 9, and only then is font 2 set up on that texture.
        ASSERT_TRUE(Engine().Texture().Load(9, "font2.bmp", 0));
        ASSERT_TRUE(Engine().Font().Init(2, "font2.txt", 9, 0, 0));
        state_.Sector.RingStrobe = vostrel::AddColorStrobe(state_);
        vostrel::SetColorStrobe(state_, state_.Sector.RingStrobe, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);
        // The missile level starts one below 5, where the grenade rings are off. Tests that need
        // the rings raise it to 5 themselves.
        state_.Sector.PelletLevel = 3;
        state_.Sector.MissileLevel = 4;
        state_.Sector.MaxWeaponLevel = 5;
    }
};

TEST_F(Hud, ShowsTheBonusInTheMoneyFormatCentredOnThePanel) {
    struct Case {
        std::int32_t Bonus;
        std::string Text;
    };
    // The minus sign goes before the dollar sign, and the commas count as characters in the width.
    // Both odd and even lengths appear: "-$7" has 3 characters, "$999" has 4.
    const Case cases[] = {{1234, "$1,234"},       {0, "$0"},        {-7, "-$7"},
                          {999, "$999"},          {1000, "$1,000"}, {-1234, "-$1,234"},
                          {1234567, "$1,234,567"}};
    for (const float panelX : {10.0F, 810.0F, 433.0F}) {
        Sprites().SetXY(kHud, panelX, 10.0F);
        for (const Case& c : cases) {
            state_.Sector.SectorBonus = c.Bonus;
            const vostrel::HudPlan plan = vostrel::PlanHud(state_);
            EXPECT_EQ(plan.Bonus.Text, c.Text);
            EXPECT_EQ(plan.Bonus.Font, 2);
            const auto width = kGlyphAdvance * static_cast<std::int32_t>(c.Text.size());
            // The halving is done in integers before the conversion to float. For "-$7" the width
            // is 21 and half of it is 10, so with the panel at 10 the text starts at 10 + 95 - 10
            // = 95, not at 94.5.
            EXPECT_EQ(plan.Bonus.X, panelX + 95.0F - static_cast<float>(width / 2)) << c.Text;
            EXPECT_EQ(plan.Bonus.Y, 25.0F);
        }
    }
}

TEST_F(Hud, ShowsTheWeaponLevelsOnThePanel) {
    Sprites().SetXY(kHud, 810.0F, 10.0F);
    state_.Sector.PelletLevel = 3;
    state_.Sector.MissileLevel = 5;
    state_.Sector.MaxWeaponLevel = 5;
    const vostrel::HudPlan plan = vostrel::PlanHud(state_);
    EXPECT_EQ(plan.Pellets.Text, "P3/5");
    // Both texts keep fixed offsets from the panel at (810, 10): the pellets 18 to the right, the
    // missiles 150, and both 40 down. Unlike the bonus, they are not centred.
    EXPECT_EQ(plan.Pellets.X, 828.0F);
    EXPECT_EQ(plan.Pellets.Y, 50.0F);
    EXPECT_EQ(plan.Missiles.Text, "M5/5");
    EXPECT_EQ(plan.Missiles.X, 960.0F);
    EXPECT_EQ(plan.Missiles.Y, 50.0F);
    EXPECT_EQ(plan.Pellets.Font, 1);
    EXPECT_EQ(plan.Missiles.Font, 1);
}

TEST_F(Hud, ColoursTheShieldFigureByItsValue) {
    struct Case {
        std::int32_t Shield;
        bool Shown;
        std::string Text;
        std::int32_t Red, Green, Blue;
    };
    // The values sit on both sides of each colour change: green at 8 and above, yellow from 7 down
    // to 5, pale red from 4 down, negative values included. Only exactly 10 hides the figure; 11
    // shows it again.
    const Case cases[] = {
        {10, false, "10", 0, 0, 0},    {11, true, "11", 0, 255, 0},   {9, true, "9", 0, 255, 0},
        {8, true, "8", 0, 255, 0},     {7, true, "7", 255, 255, 0},   {5, true, "5", 255, 255, 0},
        {4, true, "4", 255, 128, 128}, {0, true, "0", 255, 128, 128}, {-3, true, "-3", 255, 128, 128},
    };
    Sprites().SetXY(kTurret, 300.0F, 200.0F);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shield);
        state_.Sector.Shield = c.Shield;
        const vostrel::HudPlan plan = vostrel::PlanHud(state_);
        EXPECT_EQ(plan.ShowShield, c.Shown);
        // A hidden figure is checked for nothing but being hidden, so the text and colour in the
        // row for 10 have no effect.
        if (!c.Shown) continue;
        EXPECT_EQ(plan.Shield.Text, c.Text);
        EXPECT_EQ(plan.Shield.Font, 1);
        EXPECT_EQ(plan.Shield.X, 308.0F);
        EXPECT_EQ(plan.Shield.Y, 190.0F);
        // The parentheses around each vector are required, because the preprocessor would
        // otherwise split the macro's arguments at the commas inside the braces.
        EXPECT_EQ((std::vector{plan.Shield.Red, plan.Shield.Green, plan.Shield.Blue}),
                  (std::vector{c.Red, c.Green, c.Blue}));
    }
}

TEST_F(Hud, RowsTheStockIconsAtTheTurretAndRingsArmedGrenades) {
    struct Case {
        float TurretX;
        std::int32_t Stock, MissileLevel;
        std::vector<float> Lefts;  // relative to the turret's X unless the turret's X has a fraction
        std::int32_t SrcX;
        bool Rings;
    };
    // Icons stand 8 pixels apart, and each further icon moves the start of the row 4 to the left,
    // from turret X + 8 - 4 * stock. At 300, five icons start at 288 and two at 300. The first two
    // rows have no icons, yet the rings still follow the missile level alone.
    const Case cases[] = {
        {300.0F, 0, 4, {}, 103, false},
        {300.0F, 0, 5, {}, 124, true},
        {300.0F, 5, 4, {288, 296, 304, 312, 320}, 103, false},
        {300.0F, 5, 5, {288, 296, 304, 312, 320}, 124, true},
        {300.0F, 2, 3, {300, 308}, 103, false},
        {100.5F, 1, 4, {104}, 103, false},  // 104.5 to the even neighbour
        {101.5F, 1, 4, {106}, 103, false},  // 105.5 to the even neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.TurretX << " stock " << c.Stock << " level " << c.MissileLevel);
        Sprites().SetXY(kTurret, c.TurretX, 200.0F);
        state_.Sector.MissileStock = c.Stock;
        state_.Sector.MissileLevel = c.MissileLevel;
        const vostrel::HudPlan plan = vostrel::PlanHud(state_);
        std::vector<float> lefts;
        for (const vostrel::HudIcon& icon : plan.Icons) {
            lefts.push_back(icon.X);
            EXPECT_EQ(icon.Y, 200.0F);
            EXPECT_EQ(icon.SrcX, c.SrcX);
            EXPECT_EQ(icon.SrcY, 123);
        }
        EXPECT_EQ(lefts, c.Lefts);
        EXPECT_EQ(plan.Rings, c.Rings);
        // Unlike the icons, the ring position is not rounded: a turret at 100.5 gives 111.5. It is
        // filled in even when the rings are not shown.
        EXPECT_EQ(plan.RingX, c.TurretX + 11.0F);
        EXPECT_EQ(plan.RingY, 205.0F);
    }
}

TEST_F(Hud, DrawsWithinAFrameAndSetsTheRingScaleForThePause) {
    state_.Sector.MissileLevel = 5;
    state_.Sector.MissileStock = 3;
    // The expected scales are 1.5, 0.9 and 0.2. The ring is scaled at shield 10 too, although the
    // figure is hidden there, and a negative shield shrinks it below 0.5.
    for (const std::int32_t shield : {10, 4, -3}) {
        state_.Sector.Shield = shield;
        Frame({}, [this] { vostrel::DrawHud(state_); });
        EXPECT_FLOAT_EQ(Sprites().Scaled(craft_test::kShieldRing), static_cast<float>(shield / 10.0 + 0.5));
    }
    // The rings pulse with the ring strobe: its red component, grey 32 at the start, is their opacity.
    const std::int32_t alpha = vostrel::PlanHud(state_).RingAlpha;
    EXPECT_EQ(alpha, vostrel::GetStrobeRed(state_, state_.Sector.RingStrobe));
    EXPECT_GE(alpha, 32);
    EXPECT_LE(alpha, 128);
}

TEST_F(Hud, TheGrenadeRingsPulseOnceASecondAsTheDisplayIsDrawn) {
    state_.Sector.MissileLevel = 5;
    state_.Sector.MissileStock = 3;
    vostrel::SetColorStrobe(state_, state_.Sector.RingStrobe, 32, 32, 32, 128, 128, 128, 2, 1000, 0, 0);
    // The display advances the strobes itself: a second up from grey 32 to 128, a second down again.
    std::vector<std::int32_t> alphas;
    // Each frame lasts a quarter of the 1000 ms ramp, so the grey moves by (128 - 32) / 4 = 24 a
    // frame. Eight frames make one full cycle and end back at 32.
    for (int frame = 0; frame < 8; ++frame) {
        Frame(
            {}, [this] { vostrel::DrawHud(state_); }, 250);
        // PlanHud only reads the strobe. If it advanced it as well, the steps would no longer be
        // an even 24.
        alphas.push_back(vostrel::PlanHud(state_).RingAlpha);
    }
    EXPECT_EQ(alphas, (std::vector<std::int32_t>{56, 80, 104, 128, 104, 80, 56, 32}));
}

}  // namespace
