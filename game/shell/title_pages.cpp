// The title screen's menu items, page rows and small texts.
#include "shell/title_pages.h"

#include <cstdlib>

#include "actors/game_names.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

// Builds what the title screen shows as plain data, so that the drawing code only has to walk over
// rows. A page begins with a heading taken from the menu table below, which ties its title and
// colour to the menu entry that opens it; the table's order therefore matters. Score rows and the
// saved-game summary share one money format. The remaining functions are small and keep no state:
// volume steps, the hint text and screenshot names, where the caller supplies the test for paths
// already taken.
const std::array<MenuItem, kMenuItemCount + 1> kMenuItems = {{
    {"", {}, {0, 0, 0}},
    {"High Scores", SheetFrameNamed(kSheetGemPurple), {128, 0, 128}},
    {"Credits", SheetFrameNamed(kSheetGemOrange), {255, 128, 0}},
    {"How to Play", SheetFrameNamed(kSheetGemYellow), {255, 255, 0}},
    {"Practice", SheetFrameNamed(kSheetGemRed), {128, 0, 0}},
    {"Play", SheetFrameNamed(kSheetGemGreen), {0, 128, 0}},
    {"Exit", SheetFrameNamed(kSheetGemBlack), {96, 96, 96}},
    {"Continue Previous", SheetFrameNamed(kSheetGemOrange), {255, 128, 0}},
    {"New- 10 Light Sectors", SheetFrameNamed(kSheetGemYellow), {255, 255, 0}},
    {"New- 20 Normal Sectors", SheetFrameNamed(kSheetGemGreen), {0, 128, 0}},
    {"New- 20 Heavy Sectors", SheetFrameNamed(kSheetGemRed), {128, 0, 0}},
}};

namespace {

constexpr MenuRGB kWhite{255, 255, 255};

PageRow Text(std::int32_t font, float x, float y, std::string text, MenuRGB color = kWhite) {
    PageRow row;
    row.Font = font;
    row.X = x;
    row.Y = y;
    row.Text = std::move(text);
    row.Color = color;
    return row;
}

// Font keeps its default of 0, and that alone tells the drawing code to treat the row as a
// picture.
PageRow Picture(float x, float y, const SheetFrame& frame) {
    PageRow row;
    row.X = x;
    row.Y = y;
    row.SrcX = frame.SrcX;
    row.SrcY = frame.SrcY;
    row.Width = frame.Width;
    row.Height = frame.Height;
    return row;
}

// `item` indexes the menu table without a check; the pages here pass 1, 2 and 3.
PageRow Heading(std::int32_t item) {
    const MenuItem& menu = kMenuItems[static_cast<std::size_t>(item)];
    // The menu text is only a view, while a row owns its text, hence the copy.
    return Text(kFontLarge, 50.0F, 280.0F, std::string(menu.Text), menu.Color);
}

}  // namespace

std::vector<PageRow> HighScoresPage(const HighScoreTable& table) {
    std::vector<PageRow> rows{Heading(1)};
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kHighScoreCount); ++i) {
        const HighScoreEntry& entry = table[static_cast<std::size_t>(i - 1)];
        // Red and blue rise with the place: 20 for the first, 128 for the tenth, which is the
        // purple of the heading. Place 20 would give 248, the last value that still fits a colour
        // of 0 to 255.
        const std::int32_t c = 12 * i + 8;
        const MenuRGB color{c, 0, c};
        // The tenth place has one digit more: it starts further left so the dashes line up.
        rows.push_back(Text(kFontMedium, i == 10 ? 50.0F : 66.0F, static_cast<float>(280 + 40 * i),
                            std::to_string(i) + " - " + entry.Name + " - " + FormatMoney(entry.Score), color));
        rows.push_back(Text(kFontSmall, 150.0F, static_cast<float>(305 + 40 * i),
                            "Rank: " + entry.RankCode + " ... " + std::to_string(entry.Sectors) + " Successful Sectors",
                            color));
    }
    return rows;
}

std::vector<PageRow> CreditsPage() {
    std::vector<PageRow> rows{Heading(2),
                              Text(kFontMedium, 50, 320, "Design, Code, Graphics & Music"),
                              Text(kFontSmall, 100, 350, "... The Vostrel developers; all media is made by code"),
                              Text(kFontMedium, 50, 380, "Design Assistance & Testing"),
                              Text(kFontSmall, 100, 410, "... Scripted play-throughs of every sector"),
                              Text(kFontMedium, 50, 440, "Special Thanks"),
                              Text(kFontSmall, 100, 470, "... SDL2, FreeType, fontconfig, libpng, libjpeg, zlib"),
                              Text(kFontSmall, 100, 485, "... FFmpeg, Cairo, libsndfile, Dear ImGui, DejaVu fonts"),
                              Text(kFontMedium, 50, 515, "Testing & Suggestions"),
                              Text(kFontSmall, 100, 545, "... GoogleTest, libFuzzer and Clang's sanitizers"),
                              Text(kFontSmall, 100, 560, "... Free software under the zlib licence: see LICENSE"),
                              Text(kFontSmall, 100, 575, "... You, for playing")};
    // Where to read more: the help page shipped beside the game (also opened from How to Play).
    constexpr const char* kFooter = "help/help.htm beside the game";
    // The shadow goes into the list before the orange text and lies 2 units right and down of it,
    // so the text is drawn on top. Its alpha is set by hand because Text() leaves it at 255.
    PageRow shadow = Text(kFontMedium, 140, 700, kFooter, {0, 0, 0});
    shadow.Alpha = 200.0F;
    rows.push_back(shadow);
    rows.push_back(Text(kFontMedium, 138, 698, kFooter, {255, 128, 0}));
    return rows;
}

std::vector<PageRow> HowToPlayPage() {
    // Pictures have positions of their own and do not follow the text. The missile and grenade
    // picture at y 513, for example, belongs to the LAUNCH line at y 515, so moving that line
    // means moving the picture too.
    return {Heading(3),
            Text(kFontMedium, 50, 320, "Objective ..."),
            Text(kFontSmall, 60, 350, "Move over the 4 security override switches (pictured to the"),
            Text(kFontSmall, 60, 365, "right) as quickly as possible without being destroyed by"),
            Text(kFontSmall, 60, 380, "the colorful mutant gems.  For additional bonus"),
            Text(kFontSmall, 60, 395, "money, destroy as many of the mutant gems as"),
            Text(kFontSmall, 60, 410, "you can while protecting the white diamonds."),
            Picture(420, 385, SheetFrameNamed(kSheetSwitchOff)),
            Text(kFontMedium, 50, 440, "Controls ..."),
            Text(kFontSmall, 60, 470, "-MOVE the Korvan using the Arrow Keys (OR WASD Keys)"),
            Text(kFontSmall, 60, 485, "-AIM the Crosshairs by moving the Mouse"),
            Text(kFontSmall, 60, 500, "-FIRE Pellets with Mouse Button 1 (hold down to repeat)"),
            Text(kFontSmall, 60, 515, "-LAUNCH Missile/Grenade with Mouse Button 2"),
            Picture(210, 433, SheetFrameNamed(kSheetCrossHairs)),
            Picture(415, 513, SheetFrameNamed("how to play: missile and grenade")),
            Text(kFontMedium, 50, 545, "Pick-Ups ..."),
            Text(kFontSmall, 60, 575, "Move over OR shoot the bonus items to restore and"),
            Text(kFontSmall, 60, 590, "upgrade your Korvan.  The health bonus will restore"),
            Text(kFontSmall, 60, 605, "a damaged shield, and upgrade the pellet repeat rate"),
            Text(kFontSmall, 60, 620, "when the shield is already at full strength.  The"),
            Text(kFontSmall, 60, 635, "missile bonus will re-stock missiles, and upgrade"),
            Text(kFontSmall, 60, 650, "missile strength and accuracy when there already"),
            Text(kFontSmall, 60, 665, "are 5 missiles in stock.  The final missile upgrade"),
            Text(kFontSmall, 60, 680, "will switch missiles over to grenades."),
            Picture(220, 545, SheetFrameNamed("how to play: pick-ups"))};
}

std::string FormatMoney(std::int32_t amount) {
    // Through 64 bits, so the lowest 32-bit value has a magnitude too.
    const long long value = amount;
    // Only the digits are grouped and the sign is put in front at the end, so -123456 becomes
    // "123456", then "123,456", then "-$123,456".
    std::string digits = std::to_string(std::llabs(value));
    // Working from the right keeps the positions still to come valid: "1234567" gets commas at 4
    // and then at 1. The index is signed because a one-digit amount starts at -2, and stopping
    // above 0 keeps "123" free of a leading comma.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return (value < 0 ? "-$" : "$") + digits;
}

std::string ContinueSummary(const ContinueMemory& saved) {
    std::string text;
    switch (saved.LevelType) {
        case kLevelLight:
            text = "Light, ";
            break;
        case kLevelNormal:
            text = "Normal, ";
            break;
        case kLevelHeavy:
            text = "Heavy, ";
            break;
        // The text stays empty, so the summary starts straight with the number of successes.
        default:
            break;
    }
    return text + std::to_string(saved.Successes) + " Successes, " + std::to_string(saved.Failures) + " Failures, " +
           FormatMoney(saved.Money);
}

std::string HintLine(bool fpsLock) {
    return std::string("F6- SFX Volume     F7- Music Volume     F8- Save Screenshot     ") +
           (fpsLock ? "F9- No FPS Lock" : "F9- Lock to 30 FPS");
}

// Level 0 steps to -1 and wraps to 2. A level above 2 is only lowered by one, so 5 would give 4;
// callers should pass 0 to 2.
std::int32_t NextVolumeLevel(std::int32_t level) {
    const std::int32_t next = level - 1;
    return next < 0 ? 2 : next;
}

std::int32_t LevelVolume(std::int32_t level) {
    switch (level) {
        case 1:
            return 70;
        case 2:
            return 100;
        // Level 0 has no case of its own and shares this one with levels out of range, so a stray
        // level is silent.
        default:
            return 0;
    }
}

std::string ScreenshotName(const plat::DateTime& when, std::int32_t counter) {
    std::string name = "ScreenPic" + plat::FormatDateTime(when, "YYYYMMDDHHNNSS");
    // The first picture of a second has a plain name, so counters 0 and 1 give the same one and
    // the series continues with "-2".
    if (counter > 1) name += "-" + std::to_string(counter);
    return name + ".bmp";
}

std::string ScreenshotPath(const std::string& folder, const plat::DateTime& when,
                           const std::function<bool(const std::string&)>& exists) {
    // "shots" and "shots/" both give "shots/". An empty folder stays empty, because adding a slash
    // would turn a relative name into one at the root.
    const std::string prefix = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
    for (std::int32_t counter = 1; counter <= kMaxScreenshotsPerSecond; ++counter) {
        std::string path = prefix + ScreenshotName(when, counter);
        // Without an `exists` function the first name is taken as free; calling an empty
        // std::function would throw.
        if (!exists || !exists(path)) return path;
    }
    return {};
}

}  // namespace vostrel
