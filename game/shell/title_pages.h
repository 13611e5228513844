// The title screen's texts and pages as data: the menu items, the high-score, credits and how-to-play pages
// as rows of text and pictures, the saved-game summary, the key hint line, the volume-level cycle of the hot
// keys and the screenshot file name. Nothing here draws; the title screen draws the rows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pylplatform/system/clock.h"
#include "shell/continue_memory.h"
#include "shell/high_scores.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

struct MenuRGB {
    std::int32_t Red = 0;
    std::int32_t Green = 0;
    std::int32_t Blue = 0;

    bool operator==(const MenuRGB&) const = default;
};

// One title-menu item: its text, the sprite-sheet frame of its gem icon, its colour.
struct MenuItem {
    std::string_view Text;
    SheetFrame Icon;
    MenuRGB Color;
};

inline constexpr std::int32_t kMenuItemCount = 10;  // 1 to 6 the main menu, 7 to 10 the play menu
// Items 1 to 10 at indexes 1 to 10; index 0 is unused.
extern const std::array<MenuItem, kMenuItemCount + 1> kMenuItems;

// One row of a page: a text in a bitmap font (Font 1 to 3), or with Font 0 a picture of the sprite sheet
// (SrcX, SrcY, Width, Height) drawn at X, Y.
struct PageRow {
    std::int32_t Font = 0;
    float X = 0.0F;
    float Y = 0.0F;
    std::string Text;
    MenuRGB Color{255, 255, 255};
    float Alpha = 255.0F;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    bool operator==(const PageRow&) const = default;
};

// The rows of the pages in drawing order, the heading first.
std::vector<PageRow> HighScoresPage(const HighScoreTable& table);
std::vector<PageRow> CreditsPage();
std::vector<PageRow> HowToPlayPage();

// The how-to-play page's help link and where it counts as under the mouse.
inline constexpr std::string_view kHelpLinkText = "Click here to launch the full help file in a browser.";

// A whole number with thousands separators after a dollar sign: 12345 gives "$12,345", -5 gives "-$5".
std::string FormatMoney(std::int32_t amount);
// The saved game's summary on the play page: "Normal, 3 Successes, 1 Failures, $12,345" (no level word for
// a level type other than 1 to 3).
std::string ContinueSummary(const ContinueMemory& saved);
// The hint line at the foot of the title screen; it names what the next F9 press does.
std::string HintLine(bool fpsLock);

// The volume level after one press of F6 or F7: 2 -> 1 -> 0 -> 2.
std::int32_t NextVolumeLevel(std::int32_t level);
// The engine volume of a level: 0, 70 or 100 (0 for a level outside 0 to 2).
std::int32_t LevelVolume(std::int32_t level);

// "ScreenPic" + YYYYMMDDHHNNSS + ".bmp"; a counter above 1 is added as "-2", "-3", ... before ".bmp".
std::string ScreenshotName(const plat::DateTime& when, std::int32_t counter = 1);
// The path of a new screenshot in `folder` taken at `when`: the first name of the counter series for which
// `exists` answers false, so a picture never replaces one taken earlier in the same second; "" when the
// first kMaxScreenshotsPerSecond names are all taken.
inline constexpr std::int32_t kMaxScreenshotsPerSecond = 1000;
std::string ScreenshotPath(const std::string& folder, const plat::DateTime& when,
                           const std::function<bool(const std::string&)>& exists);

}  // namespace vostrel
