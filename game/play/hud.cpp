// The heads-up display: the bonus and weapon texts on the panel, the grenade range rings, the shield figure
// and ring, and the stock icons at the turret.
#include <string>

#include "actors/color_strobes.h"
#include "play/craft.h"
#include "play/sector_play.h"
#include "pylengine/font.h"
#include "pylengine/numeric.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/shape.h"
#include "pylengine/sprite.h"
#include "pylengine/texture.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// Works in two halves: PlanHud reads the state and sprite positions and returns the items with
// their places and colours, and DrawHud draws that plan. The bonus and weapon texts hang on the
// panel sprite, while the rings, shield figure and icons hang on the turret, so each group follows
// its own sprite. The strobes are updated before the plan is made, because the ring alpha is read
// from them.
constexpr std::int32_t kBonusFont = kFontMedium;
constexpr std::int32_t kSmallFont = kFontSmall;
// The stock icons are the missile's and the grenade's own frames.
constexpr SheetFrame kMissileIcon = SheetFrameNamed(kSheetFlatLinerBlue);
constexpr SheetFrame kGrenadeIcon = SheetFrameNamed(kSheetGrenadeBlue);

// True from missile level 5 up; it switches both the range rings and the icon used for the stock.
bool GrenadesArmed(const GameState& state) {
    return state.Sector.MissileLevel > 4;
}

// For example, 'P' with level 3 of 5 gives "P3/5".
std::string LevelText(char weapon, std::int32_t level, std::int32_t maxLevel) {
    return weapon + pyl::FormatDigits(level) + "/" + pyl::FormatDigits(maxLevel);
}

void DrawText(pyl::Font& font, const HudText& text) {
    font.Render(text.Font, text.Text, text.X, text.Y, 2.0F, 255.0F, 1.0F, 1.0F, 1.0F, static_cast<float>(text.Red),
                static_cast<float>(text.Green), static_cast<float>(text.Blue), 5, 6);
}

}  // namespace

HudPlan PlanHud(const GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    const pyl::Sprite& sprite = engine.Sprite();
    const SectorState& sector = state.Sector;
    const float panelX = sprite.X(kHudSprite);
    const float panelY = sprite.Y(kHudSprite);
    const float turretX = sprite.X(kCraftTurretSprite);
    const float turretY = sprite.Y(kCraftTurretSprite);
    HudPlan plan;

    plan.Rings = GrenadesArmed(state);
    plan.RingX = turretX + 11.0F;
    plan.RingY = turretY + 5.0F;
    plan.RingAlpha = GetStrobeRed(state, sector.RingStrobe);

    plan.Bonus.Font = kBonusFont;
    plan.Bonus.Text = pyl::FormatMoney(sector.SectorBonus);
    const std::int32_t width = pyl::Round(engine.Font().GetStringWidth(kBonusFont, plan.Bonus.Text, 2.0F, 1.0F));
    // Centres the text on panelX + 95. The half width is a whole number: a width of 61 gives 30,
    // so the text starts at panelX + 65.
    plan.Bonus.X = panelX + 95.0F - static_cast<float>(width / 2);
    plan.Bonus.Y = panelY + 15.0F;

    plan.Pellets =
        HudText{kSmallFont, LevelText('P', sector.PelletLevel, sector.MaxWeaponLevel), panelX + 18.0F, panelY + 40.0F};
    plan.Missiles = HudText{kSmallFont, LevelText('M', sector.MissileLevel, sector.MaxWeaponLevel), panelX + 150.0F,
                            panelY + 40.0F};

    plan.ShowShield = sector.Shield != 10;
    plan.Shield = HudText{kSmallFont, pyl::FormatDigits(sector.Shield), turretX + 8.0F, turretY - 10.0F};
    // The colour starts as white and channels are lowered from there: below 5 gives pale red (255,
    // 128, 128), 5 to 7 yellow (255, 255, 0), and 8 or more green (0, 255, 0).
    if (sector.Shield < 5) {
        plan.Shield.Green = 128;
        plan.Shield.Blue = 128;
    } else if (sector.Shield <= 7) {
        plan.Shield.Blue = 0;
    } else {
        plan.Shield.Red = 0;
        plan.Shield.Blue = 0;
    }

    const std::int32_t stock = sector.MissileStock;
    const SheetFrame& icon = GrenadesArmed(state) ? kGrenadeIcon : kMissileIcon;
    for (std::int32_t i = 0; i < stock; ++i) {
        // Spreads the icons 8 pixels apart, with their left edges centred 4 pixels right of
        // turretX + 0. With turretX 500 and a stock of 3 they land at 496, 504 and 512. A stock of
        // 0 adds none.
        const auto x = static_cast<float>(pyl::Round(static_cast<double>(turretX) + 8.0 - 4.0 * stock + 8.0 * i));
        plan.Icons.push_back(HudIcon{icon.SrcX, icon.SrcY, x, turretY});
    }
    return plan;
}

void DrawHud(GameState& state) {
    UpdateColorStrobes(state);
    pyl::PylarnEngine& engine = *state.Engine;
    const HudPlan plan = PlanHud(state);

    if (plan.Rings) {
        pyl::Shape& shape = engine.Shape();
        const auto alpha = static_cast<float>(plan.RingAlpha);
        shape.ShapeStart(5, 6);
        shape.RenderCircle(plan.RingX, plan.RingY, 30.0F, alpha, 0.0F, 0.0F, 0.0F, false, false);
        shape.RenderCircle(plan.RingX, plan.RingY, 230.0F, alpha, 0.0F, 0.0F, 0.0F, false, false);
        shape.ShapeEnd();
    }
    pyl::Font& font = engine.Font();
    DrawText(font, plan.Bonus);
    DrawText(font, plan.Pellets);
    DrawText(font, plan.Missiles);
    // Shield 0 gives a scale of 0.5, 5 gives 1.0 and 10 gives 1.5. The cast to double matters,
    // since whole-number division would turn 5 / 10 into 0.
    engine.Sprite().Scaled(kCraftShieldSprite, pyl::ToSingle(static_cast<double>(state.Sector.Shield) / 10.0 + 0.5));
    if (plan.ShowShield) DrawText(font, plan.Shield);
    // The plan already holds rounded positions and the chosen frame, so the loop only draws.
    for (const HudIcon& icon : plan.Icons) {
        engine.Texture().RenderFaster(kTextureSheet, icon.SrcX, icon.SrcY, kMissileIcon.Width, kMissileIcon.Height,
                                      icon.X, icon.Y, 200.0F, 0.0F);
    }
}

}  // namespace vostrel
