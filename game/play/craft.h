// What the craft, shield and heads-up display steps work out before they act: which tiles the craft may
// enter, the look of the damage flash, and the heads-up display's items for the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/game_state.h"

namespace vostrel {

// A layer-1 tile the craft may move onto: floor, switch, start cell, gem site, and -1 outside the map.
constexpr bool IsOpenTile(std::int32_t tile) {
    return (tile < 1 || tile > 16) && tile < 20;
}

// The flash at the craft when its shield fell during a frame: bigger and brighter the lower the shield.
struct DamageFlash {
    float SizeScale = 0.0F;
    std::int32_t Grey = 0;  // red, green and blue alike
};
DamageFlash DamageFlashFor(std::int32_t shield);

// One text of the heads-up display in a bitmap font, its top-left corner at (X, Y).
struct HudText {
    std::int32_t Font = 0;
    std::string Text;
    float X = 0.0F;
    float Y = 0.0F;
    std::int32_t Red = 255;
    std::int32_t Green = 255;
    std::int32_t Blue = 255;
};

// One stock icon: its source place on the sprite sheet and its top-left corner on the screen.
struct HudIcon {
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    float X = 0.0F;
    float Y = 0.0F;
};

// Everything the heads-up display draws in one frame, in drawing order.
struct HudPlan {
    bool Rings = false;  // the grenade range rings
    float RingX = 0.0F;
    float RingY = 0.0F;
    std::int32_t RingAlpha = 0;
    HudText Bonus;
    HudText Pellets;
    HudText Missiles;
    bool ShowShield = false;  // a full shield shows no figure
    HudText Shield;
    std::vector<HudIcon> Icons;
};

// The display's items from the present values, the panel and turret positions and the ring strobe; the
// bonus text is centred with the width font 2 gives it.
HudPlan PlanHud(const GameState& state);

}  // namespace vostrel
