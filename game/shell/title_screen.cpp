// The title screen's frame loop, states, menus, play page, information pages, gems and hot keys.
#include "shell/title_screen.h"

#include <algorithm>
#include <cmath>

#include "pylengine/font.h"
#include "pylengine/key.h"
#include "pylengine/lib.h"
#include "pylengine/mouse.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/shape.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/sprite_define.h"
#include "pylengine/sprite_engine.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylengine/timer.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/files.h"
#include "pylplatform/window/window.h"
#include "shell/browser.h"
#include "shell/front_end.h"
#include "shell/screen_chrome.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

// The explosion layers and the sound slots of the menu, which borrows the sounds of play.
constexpr std::int32_t kSparkleLayer = kExplosionsBelow;
// MainMenu renders the sparkle layer between the icons and the labels and this one last, so bursts
// cover the text while sparkles stay behind it.
constexpr std::int32_t kBurstLayer = kExplosionsAbove;
constexpr GameSound kHoverSound = kSoundPelletExplode;
constexpr GameSound kPracticeSound = kSoundFlatLinerExplode;
constexpr GameSound kHeavySound = kSoundStalkerExplode;
constexpr GameSound kNormalSound = kSoundGrenadeExplode;
constexpr GameSound kLightSound = kSoundSeekerExplode;
constexpr GameSound kExitSound = kSoundGemExplode;
constexpr GameSound kPageSound = kSoundPickUpTaken;

// These resting places serve both as limits of the fly-in and in the tests that end it, so the two
// uses must keep the same constants.
constexpr float kMainPanelX = 25.0F;
constexpr float kRightPanelX = 515.0F;
constexpr float kPanelTop = 265.0F;
constexpr float kTitleRestY = 12.0F;

// Used for the log only. Items 4 and 6 of the main menu act at once and open no page, so they have
// no name here.
const char* PageName(std::int32_t page) {
    switch (page) {
        case 1:
            return "High Scores";
        case 2:
            return "Credits";
        case 3:
            return "How to Play";
        case 5:
            return "Play";
        default:
            return "None";
    }
}

// The default way to open the help page: the browser found at start-up, with the game window minimised
// before it starts.
OpenDocumentFn BrowserOpener(GameState& state) {
    // The state is captured by reference and must outlive the returned function. The browser
    // object is built on each call, so it takes the executable and window in force at that moment.
    return [&state](const std::string& path) {
        Browser browser([&state](std::string_view line) { state.Log(line); });
        browser.BrowserExe(state.BrowserExe);
        browser.Window(state.Window.get());
        static_cast<void>(browser.OpenInBrowser(path));
    };
}

}  // namespace

// An empty `openDocument` selects the browser; a caller that passes its own function receives the
// path instead.
TitleScreen::TitleScreen(GameState& state, OpenDocumentFn openDocument)
    : state_(state), openDocument_(openDocument ? std::move(openDocument) : BrowserOpener(state)) {}

// Items 1 to 6 form the column on the right panel, 7 to 10 the one on the left.
float TitleScreen::ItemX(std::int32_t item) {
    return item <= 6 ? 625.0F : 50.0F;
}

// The main menu runs from 330 to 630 in steps of 60. On the play page item 7 is at 350 and item 8
// at 470, a double gap that leaves room for the saved-game summary at 385.
float TitleScreen::ItemY(std::int32_t item) {
    if (item <= 6) return static_cast<float>(330 + 60 * (item - 1));
    return item == 7 ? 350.0F : static_cast<float>(350 + 60 * (item - 6));
}

// Must run before the first Frame(): it puts the state machine at its start and clears what an
// earlier visit left in the shared game state and the gem sprites.
void TitleScreen::SetUp() {
    pyl::PylarnEngine& engine = *state_.Engine;
    state_.PracticeMode = false;
    state_.StartGame = false;
    // Without a settings store there is nothing to load; PlayPage offers "Continue Previous" only
    // when the Text of this record is not empty.
    state_.Continue = state_.Settings ? LoadContinueMemory(*state_.Settings, state_.PlayerName,
                                                           [this](std::string_view line) { state_.Log(line); })
                                      : ContinueMemory{};
    titleState_ = TitleState::TitleDrop;
    titlePage_ = 0;
    // A song already playing goes on undisturbed, and MusicHold then keeps its value.
    if (!engine.Music().IsPlaying()) {
        PlayTrack(engine.Music(), state_.Tracks, state_.Volumes.Music, 1, true);
        state_.MusicHold = false;
    }
    // The title is 250 high and the left panel 500 wide, so both start just outside the picture.
    titleY_ = -250.0F;
    leftPanelX_ = -500.0F;
    panelY_ = kPanelTop;
    rightPanelX_ = 1024.0F;
    engine.Timer().Configure(kTimerTitleSparkle, 250, true);
    engine.Timer().Configure(kTimerTitleGem, 5000, true);

    cursorBob_ = pyl::Bob{};
    cursorBob_.OriginTopLeft(true);
    cursorBob_.Enabled(true);
    cursorBob_.Texture(kTextureSheet);
    constexpr SheetFrame kPointer = SheetFrameNamed(kSheetMousePointer);
    cursorBob_.TextureRect(kPointer.SrcX, kPointer.SrcY, kPointer.Width, kPointer.Height);
    for (std::int32_t i = 1; i <= kMenuItemCount; ++i) {
        pyl::Bob& icon = menuIcon_[static_cast<std::size_t>(i)];
        // Assigning a fresh object drops all settings of an earlier visit. Index 0 is left out, as
        // no item has that number.
        icon = pyl::Bob{};
        icon.Texture(kTextureSheet);
        icon.Enabled(true);
        icon.OriginTopLeft(true);
        const MenuItem& item = kMenuItems[static_cast<std::size_t>(i)];
        icon.TextureRect(item.Icon.SrcX, item.Icon.SrcY, item.Icon.Width, item.Icon.Height);
    }

    engine.Mouse().X(512.0F);
    engine.Mouse().Y(384.0F);
    engine.Mouse().Speed(1.5F);
    // StepGems takes a disabled slot as free for a new gem; a sprite left enabled would go on
    // moving across the title screen.
    for (std::int32_t sprite = kFirstGem; sprite <= kLastGem; ++sprite) engine.Sprite().Enabled(sprite, false);
    // 0 stands for no item, since items count from 1.
    hoverMain_ = chosenMain_ = hoverPlay_ = chosenPlay_ = 0;
    exitRequested_ = helpRequested_ = clickThisFrame_ = false;
    leaveTitle_ = false;
}

void TitleScreen::Frame() {
    pyl::PylarnEngine& engine = *state_.Engine;
    // Returns before Begin(), so no frame is left half done, and clears StartGame so that leaving
    // does not lead into play.
    if (engine.Scene().Lost()) {
        state_.StartGame = false;
        leaveTitle_ = true;
        return;
    }
    engine.Scene().Begin();
    // Read once and kept, so the menus and the help link all judge the same press within a frame.
    clickThisFrame_ = engine.Mouse().Button1PressedOnce();
    HotKeys();
    engine.Texture().RenderFast(kTextureBackground, 0, 0, 500, 380, 12.0F, 4.0F, 255.0F, 0.0F, 2.0F, true, false, 5, 6);
    switch (titleState_) {
        case TitleState::TitleDrop:
            StepTitleDrop();
            break;
        case TitleState::PanelsFly:
            StepPanelsFly();
            break;
        case TitleState::Main:
            StepMain();
            break;
        case TitleState::ToGame:
            StepToGame();
            break;
    }
    DrawCodesLine(state_);
    DrawHintLine(state_);
    DrawSongLine(state_, false);
    // The pointer is drawn after the pages and text lines so that nothing of them covers it.
    cursorBob_.X(engine.Mouse().X());
    cursorBob_.Y(engine.Mouse().Y());
    cursorBob_.Render();
    // Has to follow the pointer and come before Render(), so that the saved picture holds the
    // whole frame.
    StepScreenshotKey(state_);
    engine.Scene().Render();
    // DrawHelpLink only sets the flag. Opening the page here keeps the browser start outside the
    // Begin() and Render() pair.
    if (helpRequested_) {
        OpenHelpPage();
        helpRequested_ = false;
    }
    // The timer is asked only once Exit has been chosen, as MainMenu configures it at that click.
    // Frames go on until then, which lets the sound and bursts play out.
    if (exitRequested_ && engine.Timer().Check(kTimerTitleExit)) leaveTitle_ = true;
}

void TitleScreen::HotKeys() {
    // The current frame still runs to its end; RunTitleMenus sees the flag before it starts
    // another.
    if (state_.Engine->Key().PressedOnce(plat::kKeyEscape)) leaveTitle_ = true;
    StepFunctionKeys(state_);
}

void TitleScreen::DrawTitle(float y) {
    pyl::Texture& texture = state_.Engine->Texture();
    // The texture holds the title as two halves, one above the other. The left one covers x 12 to
    // 512 and the right one starts at 510, so they overlap by 2.
    texture.RenderFastest(kTextureTitle, 0, 0, 500, 250, 12.0F, y);
    texture.RenderFastest(kTextureTitle, 0, 250, 500, 250, 510.0F, y);
}

void TitleScreen::DrawPanels(float leftX, float leftY, float rightX) {
    pyl::Texture& texture = state_.Engine->Texture();
    texture.RenderFastest(kTexturePanel, 0, 0, 500, 500, leftX, leftY);
    // The right panel has a fixed height; only the left one moves up, in StepToGame.
    texture.RenderFastest(kTexturePanel, 0, 0, 500, 500, rightX, kPanelTop);
}

void TitleScreen::StepTitleDrop() {
    state_.Engine->Lib().VarAddLimit(titleY_, 0.5F, -500.0F, kTitleRestY, true);
    DrawTitle(titleY_);
    if (titleY_ >= kTitleRestY) titleState_ = TitleState::PanelsFly;
}

void TitleScreen::StepPanelsFly() {
    pyl::Lib& lib = state_.Engine->Lib();
    lib.VarAddLimit(leftPanelX_, 0.5F, -1000.0F, kMainPanelX, true);
    lib.VarAddLimit(rightPanelX_, -0.5F, kRightPanelX, 2000.0F, true);
    DrawTitle(kTitleRestY);
    DrawPanels(leftPanelX_, kPanelTop, rightPanelX_);
    // Both panels must have arrived. At equal speed the left one takes longer, with 525 to travel
    // against 509 for the right.
    if (leftPanelX_ >= kMainPanelX && rightPanelX_ <= kRightPanelX) {
        titleState_ = TitleState::Main;
        // The play page opens without a click, and not before the panels rest, so its items cannot
        // be hovered or clicked during the fly-in.
        titlePage_ = 5;
        state_.Log("Title page: Play");
    }
}

void TitleScreen::StepMain() {
    // The order sets what covers what: gems fly behind the title and panels. DrawPage comes before
    // MainMenu because MainMenu renders the explosion layers, including the sparkles and bursts
    // the page has just added.
    StepGems();
    state_.Engine->Sprite().Render();
    DrawTitle(kTitleRestY);
    DrawPanels(kMainPanelX, kPanelTop, kRightPanelX);
    DrawPage();
    MainMenu();
}

void TitleScreen::StepToGame() {
    pyl::PylarnEngine& engine = *state_.Engine;
    pyl::Lib& lib = engine.Lib();
    // MainMenu no longer runs in this state, so both layers are rendered here to let the bursts of
    // the click finish.
    engine.SpritePFX().RenderExplosions(kSparkleLayer);
    lib.VarAddLimit(titleY_, -0.5F, -250.0F, kTitleRestY, true);
    DrawTitle(titleY_);
    lib.VarAddLimit(leftPanelX_, 0.3F, 0.0F, 262.0F, true);
    // The end position of 262 and 134 centres the 500 by 500 panel in a picture of 1024 by 768.
    lib.VarAddLimit(panelY_, -0.2F, 134.0F, 768.0F, true);
    lib.VarAddLimit(rightPanelX_, 0.5F, kRightPanelX, 1024.0F, true);
    DrawPanels(leftPanelX_, panelY_, rightPanelX_);
    // Each part has its own way and speed, so all four are tested. The right panel arrives last:
    // 509 at 0.5 takes longer than 237 at 0.3 for the left one.
    if (titleY_ <= -250.0F && rightPanelX_ >= 1024.0F && leftPanelX_ >= 262.0F && panelY_ <= 134.0F) {
        state_.StartGame = true;
        leaveTitle_ = true;
    }
    engine.SpritePFX().RenderExplosions(kBurstLayer);
}

void TitleScreen::StepGems() {
    pyl::PylarnEngine& engine = *state_.Engine;
    for (std::int32_t sprite = kFirstGem; sprite <= kLastGem; ++sprite) {
        if (!engine.Sprite().Enabled(sprite)) {
            // Goes on instead of returning, so that gems in later slots can still change course
            // while this slot waits.
            if (!engine.Timer().Check(kTimerTitleGem)) continue;
            pyl::Lib& lib = engine.Lib();
            const auto x = static_cast<float>(lib.GetNumber(300, 700));
            const auto y = static_cast<float>(lib.GetNumber(250, 500));
            std::int32_t kind = lib.GetNumber(1, 7);
            // Kinds 1 to 6 index the colour table. White is not in it and takes the extra number
            // 7; entry 0 is empty and must not be drawn from.
            const char* name = kind == 7 ? kSheetGemWhite : kGemSheetNames[static_cast<std::size_t>(kind)];
            static_cast<void>(engine.SpriteDefine().Activate(sprite, name, x, y, true));
            AimGem(sprite);
            return;  // at most one new gem per frame
        }
        if (engine.Lib().Chance(1)) AimGem(sprite);
    }
}

void TitleScreen::AimGem(std::int32_t sprite) {
    pyl::PylarnEngine& engine = *state_.Engine;
    pyl::Lib& lib = engine.Lib();
    const auto angle = static_cast<float>(lib.GetNumber(0, 359));
    // The random numbers are whole, so the speed is drawn in hundredths: 35 gives 0.35, within
    // 0.20 to 0.40.
    const float speed = static_cast<float>(lib.GetNumber(20, 40)) / 100.0F;
    const pyl::PylXY d = lib.GetDirection(angle, speed);
    // The gem bounces within a border of 32 at the sides and 24 at top and bottom of the 1024 by
    // 768 picture.
    engine.SpriteEngine().Pong(sprite, d.X, d.Y, 32.0F, 24.0F, 992.0F, 744.0F, 0.0F);
}

void TitleScreen::Sparkles(float fromX, float toX, float y) {
    const float from = std::nearbyint(fromX);
    const float to = std::nearbyint(toX);
    // A span from 75 to 190 gets sparkles at 75, 125 and 175; one shorter than 50 still gets the
    // one at its start.
    for (float x = from; x <= to; x += 50.0F) {
        state_.Engine->SpritePFX().Explosion(38, std::min(x, to), y, 0.5F, 2.0F, 0.0F, kSparkleLayer, 255, 255, 255, 5,
                                             6);
    }
}

// Serves both menus: the caller passes its own hover number. `hovered` is only ever set to true
// here, so the caller must clear it before its loop.
void TitleScreen::HoverItem(std::int32_t item, std::int32_t& hoverNumber, bool& hovered) {
    pyl::PylarnEngine& engine = *state_.Engine;
    const float x = ItemX(item);
    const float y = ItemY(item);
    const float w =
        engine.Font().GetStringWidth(kFontLarge, kMenuItems[static_cast<std::size_t>(item)].Text, 2.0F, 1.0F, 1.0F);
    // The box starts at the icon and the label 55 further right, so w + 60 ends 5 beyond the text.
    if (!engine.Mouse().IsOverBox(x, y, w + 60.0F, 40.0F)) return;
    hovered = true;
    if (engine.Timer().Check(kTimerTitleSparkle)) Sparkles(x + 20.0F, x + 60.0F + w, y + 20.0F);
    // The sound plays on entering an item, not on each frame the pointer rests there.
    if (hoverNumber != item) {
        engine.Sound().Play(kHoverSound);
        hoverNumber = item;
    }
}

void TitleScreen::ClickBursts(std::int32_t item) {
    // Four points towards the corners and one in the centre of the 40 by 40 icon.
    static constexpr std::array<std::array<float, 2>, 5> kSpots = {{{10, 10}, {30, 10}, {20, 20}, {10, 30}, {30, 30}}};
    const MenuRGB& color = kMenuItems[static_cast<std::size_t>(item)].Color;
    for (const auto& spot : kSpots) {
        state_.Engine->SpritePFX().Explosion(87, ItemX(item) + spot[0], ItemY(item) + spot[1], 0.5F, 1.0F, 0.0F,
                                             kBurstLayer, color.Red, color.Green, color.Blue, 5, 6);
    }
}

void TitleScreen::MainMenu() {
    pyl::PylarnEngine& engine = *state_.Engine;
    bool hovered = false;
    for (std::int32_t i = 1; i <= 6; ++i) {
        pyl::Bob& icon = menuIcon_[static_cast<std::size_t>(i)];
        icon.X(ItemX(i));
        icon.Y(ItemY(i));
        icon.Render();
        HoverItem(i, hoverMain_, hovered);
    }
    // With the pointer off all items, the last choice is forgotten too, so the same item can be
    // chosen again on the next visit.
    if (!hovered) hoverMain_ = chosenMain_ = 0;
    engine.SpritePFX().RenderExplosions(kSparkleLayer);
    for (std::int32_t i = 1; i <= 6; ++i) {
        const MenuItem& item = kMenuItems[static_cast<std::size_t>(i)];
        engine.Font().Render(kFontLarge, item.Text, 680.0F, ItemY(i) + 7.0F, 2.0F, 200.0F, 1.0F, 1.0F, 1.0F,
                             static_cast<float>(item.Color.Red), static_cast<float>(item.Color.Green),
                             static_cast<float>(item.Color.Blue));
    }
    // A second click on the same item counts only after the pointer has left it. Repeated clicks
    // on Exit therefore do not restart its timer.
    if (clickThisFrame_ && hoverMain_ != 0 && chosenMain_ != hoverMain_) {
        ClickBursts(hoverMain_);
        switch (hoverMain_) {
            case 4:
                engine.Sound().Play(kPracticeSound);
                state_.PracticeMode = true;
                state_.ContinueGame = false;
                state_.LevelType = kLevelNormal;
                titleState_ = TitleState::ToGame;
                state_.Log("Title choice: Practice");
                break;
            case 6:
                engine.Sound().Play(kExitSound);
                exitRequested_ = true;
                engine.Timer().Configure(kTimerTitleExit, 1000, true);
                state_.Log("Title choice: Exit");
                break;
            default:
                engine.Sound().Play(kPageSound);
                // For items 1, 2, 3 and 5 the item number is also the page number that DrawPage
                // expects.
                titlePage_ = hoverMain_;
                state_.Log(std::string("Title page: ") + PageName(titlePage_));
                break;
        }
        chosenMain_ = hoverMain_;
    }
    engine.SpritePFX().RenderExplosions(kBurstLayer);
}

void TitleScreen::DrawPage() {
    // The rows are built anew on each frame, so a change in the high scores shows at once.
    switch (titlePage_) {
        case 1:
            DrawRows(HighScoresPage(state_.HighScores));
            break;
        case 2:
            DrawRows(CreditsPage());
            break;
        case 3:
            DrawRows(HowToPlayPage());
            DrawHelpLink();
            break;
        case 5:
            PlayPage();
            break;
        default:
            break;
    }
}

void TitleScreen::DrawRows(const std::vector<PageRow>& rows) {
    pyl::PylarnEngine& engine = *state_.Engine;
    for (const PageRow& row : rows) {
        if (row.Font == 0) {
            engine.Texture().RenderFastest(kTextureSheet, row.SrcX, row.SrcY, row.Width, row.Height, row.X, row.Y);
        } else {
            engine.Font().Render(row.Font, row.Text, row.X, row.Y, 2.0F, row.Alpha, 1.0F, 1.0F, 1.0F,
                                 static_cast<float>(row.Color.Red), static_cast<float>(row.Color.Green),
                                 static_cast<float>(row.Color.Blue), 5, 6);
        }
    }
}

void TitleScreen::DrawHelpLink() {
    pyl::PylarnEngine& engine = *state_.Engine;
    // The 0.5 is also passed to the Render call below; keep the two alike, or the frame and click
    // area no longer fit the text.
    const float w = engine.Font().GetStringWidth(kFontLarge, kHelpLinkText, 2.0F, 1.0F, 0.5F);
    engine.Shape().ShapeStart(5, 6);
    engine.Shape().RenderRectangle(52.0F, 702.0F, 58.0F + w, 728.0F, 255.0F, 255.0F, 255.0F, 0.0F, false, false);
    engine.Shape().ShapeEnd();
    if (engine.Mouse().IsOverBox(55.0F, 705.0F, w, 25.0F)) {
        if (engine.Timer().Check(kTimerTitleSparkle)) Sparkles(55.0F, 55.0F + w, 715.0F);
        // Has no guard against a repeated choice as the menus have: each new press over the link
        // asks for the page again.
        if (clickThisFrame_) helpRequested_ = true;
    }
    engine.Font().Render(kFontLarge, kHelpLinkText, 55.0F, 705.0F, 2.0F, 255.0F, 1.0F, 0.5F, 0.75F, 255.0F, 255.0F,
                         0.0F);
}

void TitleScreen::PlayPage() {
    pyl::PylarnEngine& engine = *state_.Engine;
    const bool saved = !state_.Continue.Text.empty();
    bool hovered = false;
    for (std::int32_t i = 7; i <= kMenuItemCount; ++i) {
        if (!saved && i == 7) continue;  // "Continue Previous" only while a saved game exists
        pyl::Bob& icon = menuIcon_[static_cast<std::size_t>(i)];
        icon.X(ItemX(i));
        icon.Y(ItemY(i));
        icon.Render();
        HoverItem(i, hoverPlay_, hovered);
    }
    if (!hovered) hoverPlay_ = chosenPlay_ = 0;

    const float nameWidth = engine.Font().GetStringWidth(kFontLarge, state_.PlayerName, 2.0F, 1.0F, 1.0F);
    // The name is centred on x 250 in whole units: a width of 101.4 rounds to 101, half is 50, and
    // the text starts at 200.
    const auto half = static_cast<std::int32_t>(std::nearbyint(nameWidth)) / 2;
    engine.Font().Render(kFontLarge, state_.PlayerName, static_cast<float>(250 - half), 300.0F, 2.0F, 255.0F, 1.0F,
                         1.0F, 1.0F);
    // Skips item 7 under the same condition as the icon loop above; otherwise a label would stand
    // without its icon.
    for (std::int32_t i = saved ? 7 : 8; i <= kMenuItemCount; ++i) {
        const MenuItem& item = kMenuItems[static_cast<std::size_t>(i)];
        engine.Font().Render(kFontLarge, item.Text, 105.0F, ItemY(i) + 7.0F, 2.0F, 200.0F, 1.0F, 1.0F, 1.0F,
                             static_cast<float>(item.Color.Red), static_cast<float>(item.Color.Green),
                             static_cast<float>(item.Color.Blue));
    }
    if (saved) {
        engine.Font().Render(kFontSmall, ContinueSummary(state_.Continue), 110.0F, 385.0F, 2.0F, 255.0F, 1.0F, 1.0F,
                             1.0F);
    }

    if (clickThisFrame_ && hoverPlay_ != 0 && chosenPlay_ != hoverPlay_) {
        ClickBursts(hoverPlay_);
        state_.PracticeMode = false;
        state_.ContinueGame = hoverPlay_ == 7;
        switch (hoverPlay_) {
            case 7:
                engine.Sound().Play(kNormalSound);
                // The saved game brings its own level type, whereas the other items set a fixed
                // one.
                state_.LevelType = state_.Continue.LevelType;
                break;
            case 8:
                engine.Sound().Play(kLightSound);
                state_.LevelType = kLevelLight;
                break;
            case 9:
                engine.Sound().Play(kNormalSound);
                state_.LevelType = kLevelNormal;
                break;
            // Only item 10 gets here, since the loop above hovers items 7 to 10 and 0 was ruled
            // out before the switch.
            default:
                engine.Sound().Play(kHeavySound);
                state_.LevelType = kLevelHeavy;
                break;
        }
        state_.Log(std::string("Title choice: ") + std::string(kMenuItems[static_cast<std::size_t>(hoverPlay_)].Text));
        titleState_ = TitleState::ToGame;
        chosenPlay_ = hoverPlay_;
    }
}

void TitleScreen::OpenHelpPage() {
    const std::string page = state_.AppPath + "help/help.htm";
    // A missing page is only logged and the title screen carries on.
    if (!plat::IsRegularFile(page)) {
        state_.Log("Help page not found: " + page);
        return;
    }
    openDocument_(GetShortPath(page));
}

void RunTitleMenus(GameState& state) {
    // Cleared before the engine check, so that the early return also reports that no game is to
    // start.
    state.StartGame = false;
    state.Log("Title screen");
    if (!state.Engine) return;
    // A run without a window counts as scripted, just like a headless one, and so ends with its
    // input script.
    const bool scripted = state.Window == nullptr || state.Window->IsHeadless();
    TitleScreen screen(state);
    screen.SetUp();
    while (!screen.Leaving()) {
        // A closed window, or a headless run whose script has ended and so can receive no more input, leaves
        // as with Esc.
        if (plat::QuitRequested() || (scripted && plat::InputScript().QueuedFrames() == 0)) {
            state.StartGame = false;
            state.Log("Title screen closed without Esc");
            return;
        }
        screen.Frame();
    }
    state.Log("Title screen left");
}

}  // namespace vostrel
