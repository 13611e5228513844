// The layout of the sprite sheet (texture kTextureSheet): every frame the game cuts from it, with the
// collision shape its sprite definition gives, and the pictures the how-to-play page shows. The media tool
// draws the sheet by this table and the game defines its sprites and pictures from it, so a frame is written
// down once, here.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "actors/game_names.h"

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

// The names of the sprite definitions: the game activates its sprites by them, the media tool draws their
// frames by them, and each is written here once.
inline constexpr char kSheetKorvanBase[] = "Korvan_Base";
inline constexpr char kSheetKorvanTop[] = "Korvan_Top";
inline constexpr char kSheetKorvanShield[] = "Korvan_Shield";
inline constexpr char kSheetSwitchOff[] = "Switch_Off";
inline constexpr char kSheetSwitchOn[] = "Switch_On";
inline constexpr char kSheetPort[] = "Port";
inline constexpr char kSheetGemSite[] = "GemSite";
inline constexpr char kSheetGemOrange[] = "Gem_Orange";
inline constexpr char kSheetGemAqua[] = "Gem_Aqua";
inline constexpr char kSheetGemYellow[] = "Gem_Yellow";
inline constexpr char kSheetGemRed[] = "Gem_Red";
inline constexpr char kSheetGemGreen[] = "Gem_Green";
inline constexpr char kSheetGemPurple[] = "Gem_Purple";
inline constexpr char kSheetGemWhite[] = "Gem_White";
inline constexpr char kSheetGemBlack[] = "Gem_Black";
inline constexpr char kSheetCrossHairs[] = "CrossHairs";
inline constexpr char kSheetMousePointer[] = "MousePointer";
inline constexpr char kSheetPellet[] = "Pellet";
inline constexpr char kSheetFlatLinerBlue[] = "FL_Blue";
inline constexpr char kSheetGrenadeBlue[] = "Grenade_Blue";
inline constexpr char kSheetPickUpShield[] = "PickUp_Shield";
inline constexpr char kSheetPickUpFlatLiner[] = "PickUp_FL";
inline constexpr char kSheetSliderYellow[] = "Slider_Yellow";
inline constexpr char kSheetFlatLinerRed[] = "FL_Red";
inline constexpr char kSheetGrenadeOrange[] = "Grenade_Orange";
inline constexpr char kSheetStalker[] = "Stalker";
inline constexpr char kSheetSliderAqua[] = "Slider_Aqua";
inline constexpr char kSheetSeeker[] = "Seeker";
inline constexpr char kSheetHud[] = "HUD";
inline constexpr char kSheet100Green[] = "100Green";
inline constexpr char kSheet50Red[] = "50Red";
// The gems by colour, kGemYellow to kGemBlack (entry 0, no gem, has no definition).
inline constexpr std::array<const char*, kGemColours + 1> kGemSheetNames = {
    "", kSheetGemYellow, kSheetGemGreen, kSheetGemRed, kSheetGemPurple, kSheetGemOrange, kSheetGemBlack};

// The sprite definitions, in the order the game adds them.
inline constexpr std::array<SheetFrame, 31> kSpriteFrames = {{
    {kSheetKorvanBase, 0, 0, 40, 40, false, false, -1, -1, 18},
    {kSheetKorvanTop, 41, 0, 40, 40, false, false, -1, -1, 18},
    {kSheetKorvanShield, 82, 0, 40, 40, false, false, -1, -1, 18},
    {kSheetSwitchOff, 0, 41, 40, 40, true, true, 40, 40, -1},
    {kSheetSwitchOn, 41, 41, 40, 40, true, true, 40, 40, -1},
    {kSheetPort, 82, 41, 40, 40, true, true, 40, 40, -1},
    {kSheetGemSite, 123, 41, 40, 40, true, true, 40, 40, -1},
    {kSheetGemOrange, 164, 41, 40, 40, false, false, -1, -1, 18},
    {kSheetGemAqua, 205, 41, 40, 40, false, false, -1, -1, 18},
    {kSheetGemYellow, 0, 82, 40, 40, false, false, -1, -1, 18},
    {kSheetGemRed, 41, 82, 40, 40, false, false, -1, -1, 18},
    {kSheetGemGreen, 82, 82, 40, 40, false, false, -1, -1, 18},
    {kSheetGemPurple, 123, 82, 40, 40, false, false, -1, -1, 18},
    {kSheetGemWhite, 164, 82, 40, 40, false, false, -1, -1, 18},
    {kSheetGemBlack, 205, 82, 40, 40, false, false, -1, -1, 18},
    {kSheetCrossHairs, 0, 123, 40, 40, false, false, -1, -1, 18},
    {kSheetMousePointer, 41, 123, 40, 40, true, true, 10, 10, -1},
    {kSheetPellet, 82, 123, 20, 20, false, false, -1, -1, 3},
    {kSheetFlatLinerBlue, 103, 123, 20, 20, false, false, -1, -1, 3},
    {kSheetGrenadeBlue, 124, 123, 20, 20, false, false, -1, -1, 4},
    {kSheetPickUpShield, 145, 123, 20, 20, false, false, -1, -1, 9},
    {kSheetPickUpFlatLiner, 166, 123, 20, 20, false, false, -1, -1, 9},
    {kSheetSliderYellow, 82, 144, 20, 20, false, false, -1, -1, 8},
    {kSheetFlatLinerRed, 103, 144, 20, 20, false, false, -1, -1, 3},
    {kSheetGrenadeOrange, 124, 144, 20, 20, false, false, -1, -1, 4},
    {kSheetStalker, 145, 144, 20, 20, false, false, -1, -1, 5},
    {kSheetSliderAqua, 166, 144, 20, 20, false, false, -1, -1, 8},
    {kSheetSeeker, 187, 144, 20, 20, false, false, -1, -1, 8},
    {kSheetHud, 0, 180, 176, 56, true, true, -1, -1, -1},
    {kSheet100Green, 200, 180, 50, 16, false, true, -1, -1, -1},
    {kSheet50Red, 200, 220, 35, 16, false, true, -1, -1, -1},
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
