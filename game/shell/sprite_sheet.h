// The layout of the sprite sheet (texture kTextureSheet): every frame the game cuts from it, with the
// collision shape its sprite definition gives, and the pictures the how-to-play page shows. The media tool
// draws the sheet by this table and the game defines its sprites and pictures from it, so a frame is written
// down once, here.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace vostrel {

// One frame of the sheet. The sprite definitions take the collision shape: a box (CollideAsBox) or a circle,
// where a size of -1 takes the frame's own (see pyl::SpriteDefine::Add).
struct SheetFrame {
    std::string_view Name;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool OriginTopLeft = false;
    bool CollideAsBox = false;
    float CollideWidth = -1.0F;
    float CollideHeight = -1.0F;
    float CollideRadius = -1.0F;
};

// The sprite definitions, in the order the game adds them.
inline constexpr std::array<SheetFrame, 31> kSpriteFrames = {{
    {"Korvan_Base", 0, 0, 40, 40, false, false, -1, -1, 18},
    {"Korvan_Top", 41, 0, 40, 40, false, false, -1, -1, 18},
    {"Korvan_Shield", 82, 0, 40, 40, false, false, -1, -1, 18},
    {"Switch_Off", 0, 41, 40, 40, true, true, 40, 40, -1},
    {"Switch_On", 41, 41, 40, 40, true, true, 40, 40, -1},
    {"Port", 82, 41, 40, 40, true, true, 40, 40, -1},
    {"GemSite", 123, 41, 40, 40, true, true, 40, 40, -1},
    {"Gem_Orange", 164, 41, 40, 40, false, false, -1, -1, 18},
    {"Gem_Aqua", 205, 41, 40, 40, false, false, -1, -1, 18},
    {"Gem_Yellow", 0, 82, 40, 40, false, false, -1, -1, 18},
    {"Gem_Red", 41, 82, 40, 40, false, false, -1, -1, 18},
    {"Gem_Green", 82, 82, 40, 40, false, false, -1, -1, 18},
    {"Gem_Purple", 123, 82, 40, 40, false, false, -1, -1, 18},
    {"Gem_White", 164, 82, 40, 40, false, false, -1, -1, 18},
    {"Gem_Black", 205, 82, 40, 40, false, false, -1, -1, 18},
    {"CrossHairs", 0, 123, 40, 40, false, false, -1, -1, 18},
    {"MousePointer", 41, 123, 40, 40, true, true, 10, 10, -1},
    {"Pellet", 82, 123, 20, 20, false, false, -1, -1, 3},
    {"FL_Blue", 103, 123, 20, 20, false, false, -1, -1, 3},
    {"Grenade_Blue", 124, 123, 20, 20, false, false, -1, -1, 4},
    {"PickUp_Shield", 145, 123, 20, 20, false, false, -1, -1, 9},
    {"PickUp_FL", 166, 123, 20, 20, false, false, -1, -1, 9},
    {"Slider_Yellow", 82, 144, 20, 20, false, false, -1, -1, 8},
    {"FL_Red", 103, 144, 20, 20, false, false, -1, -1, 3},
    {"Grenade_Orange", 124, 144, 20, 20, false, false, -1, -1, 4},
    {"Stalker", 145, 144, 20, 20, false, false, -1, -1, 5},
    {"Slider_Aqua", 166, 144, 20, 20, false, false, -1, -1, 8},
    {"Seeker", 187, 144, 20, 20, false, false, -1, -1, 8},
    {"HUD", 0, 180, 176, 56, true, true, -1, -1, -1},
    {"100Green", 200, 180, 50, 16, false, true, -1, -1, -1},
    {"50Red", 200, 220, 35, 16, false, true, -1, -1, -1},
}};

// Pictures of the how-to-play page that span two neighbouring frames.
inline constexpr std::array<SheetFrame, 2> kHowToPlayFrames = {{
    {"how to play: missile and grenade", 103, 123, 40, 20},
    {"how to play: pick-ups", 145, 123, 40, 20},
}};

// The frame named `name`; a name the table lacks does not compile.
consteval SheetFrame SheetFrameNamed(std::string_view name) {
    for (const SheetFrame& frame : kSpriteFrames) {
        if (frame.Name == name) return frame;
    }
    for (const SheetFrame& frame : kHowToPlayFrames) {
        if (frame.Name == name) return frame;
    }
    throw std::logic_error("the sprite sheet has no frame of that name");
}

}  // namespace vostrel
