// The SDL scancode to key code table: the codes the engine names, and no two keys on one code.
#include "pylplatform/input/key_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// Each row goes through KeyCodeForSdlScancode on its own. The keypad twins must not merge with the
// main keys: RETURN gives 28 while KP_ENTER gives 156, which is 28 + 128.
TEST(KeyCodes, SdlScancodesMapToTheClassicNumbering) {
    const struct {
        SDL_Scancode Scancode;
        int Code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_Q, 16},          {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_A, 30},         {SDL_SCANCODE_B, 48},          {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_SPACE, 57},     {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_F11, 87},       {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_5, 76},      {SDL_SCANCODE_KP_0, 82},       {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157},    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_RALT, 184},
        {SDL_SCANCODE_PAUSE, 197},    {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_DOWN, 208},      {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_LSHIFT, 42},     {SDL_SCANCODE_RSHIFT, 54},
    };
    for (const auto& c : cases) {
        // The SDL key name is added to the message because the two numbers alone would not tell
        // which row failed.
        EXPECT_EQ(plat::KeyCodeForSdlScancode(c.Scancode), c.Code) << SDL_GetScancodeName(c.Scancode);
    }
}

TEST(KeyCodes, KeysWithoutACodeAndOutOfRangeValuesGiveZero) {
    // The int braces give the list one element type. The values -1 and SDL_NUM_SCANCODES lie just
    // outside the two ends of the scancode range, so they catch an off-by-one in the bounds check.
    for (const int scancode : {int{SDL_SCANCODE_UNKNOWN}, int{SDL_SCANCODE_F24}, int{SDL_SCANCODE_AUDIOPLAY}, -1,
                               int{SDL_NUM_SCANCODES}, 100000}) {
        EXPECT_EQ(plat::KeyCodeForSdlScancode(scancode), 0) << scancode;
    }
}

TEST(KeyCodes, NoTwoKeysShareACode) {
    std::map<int, int> scancodeOfCode;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = plat::KeyCodeForSdlScancode(scancode);
        // Zero means "no code" and is shared by many scancodes, so it would count as a clash if it
        // were not left out.
        if (code == 0 || scancode == SDL_SCANCODE_NONUSHASH) {  // the ISO "#" key sits on the backslash code
            continue;
        }
        // emplace keeps the existing entry when the code is already there, so on a clash
        // entry->second is the earlier scancode and the message names both keys.
        const auto [entry, inserted] = scancodeOfCode.emplace(code, scancode);
        EXPECT_TRUE(inserted) << "code " << code << " for scancodes " << entry->second << " and " << scancode;
    }
    EXPECT_EQ(plat::KeyCodeForSdlScancode(SDL_SCANCODE_NONUSHASH), plat::kKeyBackslash);
}

}  // namespace
