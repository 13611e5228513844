// The title screen on a manual clock with scripted input, over the resource stages run on small packs: the
// states from the title drop to the fly-out, Esc in every state, one click per hover, the play page with
// and without a saved game, Exit after its timer, the gem count, the F6/F7/F9 keys, screenshots and the
// help link.
#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game_packs.h"
#include "pylengine/font.h"
#include "pylengine/key.h"
#include "pylengine/mouse.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylengine/sound.h"
#include "pylengine/sprite.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/device.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/system/clock.h"
#include "shell/engine_startup.h"
#include "shell/main_flow.h"
#include "shell/resource_stages.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vostrel::TitleScreen;
using vostrel::TitleState;

// Runs a real engine on small packs in a temporary folder and moves the title screen one frame at
// a time. Tests set the mouse or the scripted input, call a helper that advances the manual clock
// and draws frames, then read the screen, state_, the engine or the session log. Time passes only
// through the clock, so the measured durations do not depend on the speed of the machine.
class TitleScreenTest : public ::testing::Test {
protected:
    // The order matters: the XDG variables are set before FromEnvironment reads them, the packs
    // are written before the unpacking stage, and the engine object exists before the display and
    // the resource stages that fill it.
    void SetUp() override {
        // The input script is shared by the whole process. It is reset here and in TearDown so
        // that a key or button still held at the end of one test does not reach the next.
        plat::InputScript().Reset();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            ASSERT_EQ(setenv(name, (dir_ / name).c_str(), 1), 0);
        fs::create_directories(dir_ / "game");
        state_.AppPath = (dir_ / "game") + "/";
        state_.Paths = vostrel::GamePaths::FromEnvironment(dir_ / "game");
        state_.Settings = std::make_unique<plat::SettingsStore>(state_.Paths.SettingsFile());
        state_.PlayerName = "Tester";
        state_.LogSwitch = true;
        // A message box would mean that a stage went wrong, so its text becomes a test failure.
        state_.ShowBox = [](std::string_view, std::string_view text) { ADD_FAILURE() << text; };
        ASSERT_TRUE(testing_support::WriteGamePacks(dir_ / "game", dir_ / "work"));
        vostrel::InitEngineObject(state_);
        ASSERT_TRUE(vostrel::InitDisplayDevice(state_, 1024, 768, 16, 10, 512));
        ASSERT_TRUE(vostrel::SetupResourcesUnpack(state_));
        ASSERT_TRUE(vostrel::SetupResourcesLevels(state_));
        ASSERT_TRUE(vostrel::SetupResourcesGraphics(state_));
        // The small packs' fonts have almost no glyphs; font 3 gets every printable glyph 6 pixels wide, so
        // the menu items have boxes of their real kind.
        std::string description = "8,1,224";
        for (int glyph = 0; glyph < 224; ++glyph) description += ",0,6";
        testing_support::WriteText(dir_ / "game/font3.txt", description + "\r\n");
        ASSERT_TRUE(Engine().Font().Init(3, "font3.txt", 7, 0, 0));
        // The function that opens links only records the path, so a test can check it without
        // starting another program.
        screen_ = std::make_unique<TitleScreen>(state_, [this](const std::string& path) { opened_.push_back(path); });
    }
    void TearDown() override {
        // The screen works on state_ and its engine, so it has to go before the engine is shut
        // down and the packs are released.
        screen_.reset();
        vostrel::ShutDownEngine(state_);
        vostrel::SaveSettingsAndReleasePacks(state_);
        plat::InputScript().Reset();
    }

    pyl::PylarnEngine& Engine() { return *state_.Engine; }
    TitleScreen& Screen() { return *screen_; }

    // The clock moves first, so the frame sees `ms` milliseconds gone by since the one before.
    void Frame(std::int32_t ms = 20) {
        clock_.Advance(ms);
        Screen().Frame();
    }
    // Frames until `done` (at most `limit`); the time they took in ms.
    std::int32_t RunUntil(const std::function<bool()>& done, int limit = 2000, std::int32_t ms = 20) {
        const std::int32_t start = clock_.Now();
        // The condition is tested before each frame, so the result is 0 when it already holds.
        // Leaving also ends the loop, which lets callers pass a condition that is never true to
        // run the screen to its end. Reaching the limit is not reported, so callers check the
        // state afterwards.
        for (int i = 0; i < limit && !done() && !Screen().Leaving(); ++i) Frame(ms);
        return plat::TickDiff(clock_.Now(), start);
    }
    // SetUp starts a new run of the same screen object, so tests also call this halfway to begin
    // again. A failed ASSERT here leaves only this helper, not the test that called it.
    void ToMain() {
        Screen().SetUp();
        RunUntil([this] { return Screen().State() == TitleState::Main; });
        ASSERT_EQ(Screen().State(), TitleState::Main);
    }
    // The mouse over the middle of an item's icon, seen by one frame.
    void Hover(std::int32_t item) {
        // The icons are 40 pixels square, so an offset of 20 hits the middle.
        Engine().Mouse().X(TitleScreen::ItemX(item) + 20.0F);
        Engine().Mouse().Y(TitleScreen::ItemY(item) + 20.0F);
        Frame();
    }
    // The point (5, 5) lies outside every item. Going there ends the hover, after which the same
    // item accepts a click again.
    void MouseAway() {
        Engine().Mouse().X(5.0F);
        Engine().Mouse().Y(5.0F);
        Frame();
    }
    // Button 1 down for one frame and up for the next.
    void Click() {
        // Two frames are needed: the first sees the button go down and the second sees it up, so
        // that the next Click counts as a new press. Together they take 40 ms of clock time.
        plat::InputScript().PressButton(1);
        Frame();
        plat::InputScript().ReleaseButton(1);
        Frame();
    }
    void PressKey(int key) {
        plat::InputScript().Press(key);
        Frame();
        plat::InputScript().Release(key);
        Frame();
    }
    int GemsOn() {
        int on = 0;
        for (std::int32_t s = TitleScreen::kFirstGem; s <= TitleScreen::kLastGem; ++s)
            on += Engine().Sprite().Enabled(s);
        return on;
    }
    // How often a line stands in the session log.
    long LogCount(const std::string& line) const {
        // The log is read anew on each call and counted from its beginning, so the numbers in a
        // test are running totals. The text may match any part of a line.
        const std::string log = testing_support::ReadText(state_.Paths.StateFolder + "/data.log");
        long count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the clock and the temporary folder outlive the
    // state and the screen that use them.
    plat::ManualClock clock_{1000};
    testing_support::TempDir dir_;
    vostrel::GameState state_;
    std::unique_ptr<TitleScreen> screen_;
    std::vector<std::string> opened_;
};

TEST_F(TitleScreenTest, DropsTheTitleFliesThePanelsInAndOutAndStartsTheChosenGame) {
    // Both flags start as true, so the checks below prove that SetUp clears what an earlier run
    // left behind.
    state_.StartGame = true;
    state_.PracticeMode = true;
    Screen().SetUp();
    EXPECT_FALSE(state_.StartGame);
    EXPECT_FALSE(state_.PracticeMode);
    EXPECT_EQ(Screen().State(), TitleState::TitleDrop);
    EXPECT_EQ(Screen().Page(), 0);
    EXPECT_EQ(Engine().Mouse().X(), 512.0F);
    EXPECT_EQ(Engine().Mouse().Y(), 384.0F);

    // 262 pixels at 0.5 pixels per ms; then both panels travel 525 pixels at 0.5.
    const std::int32_t drop = RunUntil([this] { return Screen().State() != TitleState::TitleDrop; });
    EXPECT_EQ(Screen().State(), TitleState::PanelsFly);
    EXPECT_EQ(Screen().TitleY(), 12.0F);
    // 262 pixels at 0.5 per ms take 524 ms. The limits leave room for whole 20 ms frames and for
    // the first and last one.
    EXPECT_GE(drop, 450);
    EXPECT_LE(drop, 700);
    EXPECT_EQ(Screen().Page(), 0);
    const std::int32_t fly = RunUntil([this] { return Screen().State() != TitleState::PanelsFly; });
    EXPECT_EQ(Screen().State(), TitleState::Main);
    // 525 pixels at 0.5 per ms take 1050 ms.
    EXPECT_GE(fly, 950);
    EXPECT_LE(fly, 1200);
    EXPECT_EQ(Screen().LeftPanelX(), 25.0F);
    EXPECT_EQ(Screen().RightPanelX(), 515.0F);
    // Page stays 0 while the title drops and becomes 5, the play page, once the panels have
    // arrived.
    EXPECT_EQ(Screen().Page(), 5);

    Hover(10);
    EXPECT_EQ(Screen().HoverPlay(), 10);
    Click();
    EXPECT_EQ(Screen().State(), TitleState::ToGame);
    EXPECT_EQ(state_.LevelType, 3);
    EXPECT_FALSE(state_.ContinueGame);
    // The choice sets LevelType at once, but StartGame stays false until the panels have flown
    // out. That gap is what lets Esc still call the game off.
    EXPECT_FALSE(state_.StartGame);
    EXPECT_FALSE(Screen().Leaving());
    // The condition never holds, so the frames run until the screen leaves by itself.
    RunUntil([] { return false; });
    EXPECT_TRUE(Screen().Leaving());
    EXPECT_TRUE(state_.StartGame);
    EXPECT_EQ(Screen().TitleY(), -250.0F);
    EXPECT_EQ(Screen().LeftPanelX(), 262.0F);
    EXPECT_EQ(Screen().PanelY(), 134.0F);
    // The right panel stops at 1024, the width of the display, and is just out of view.
    EXPECT_EQ(Screen().RightPanelX(), 1024.0F);
}

TEST_F(TitleScreenTest, EscEndsTheScreenWithoutAGameInEveryState) {
    for (const TitleState wanted :
         {TitleState::TitleDrop, TitleState::PanelsFly, TitleState::Main, TitleState::ToGame}) {
        SCOPED_TRACE(static_cast<int>(wanted));
        Screen().SetUp();
        // The drop is already the current state after SetUp, so no frame runs for it. ToGame is
        // not reached by waiting: the run stops at Main and the click below leads on.
        RunUntil([&] { return Screen().State() == TitleState::Main || Screen().State() == wanted; });
        if (wanted == TitleState::ToGame) {
            Hover(4);  // Practice
            Click();
            EXPECT_TRUE(state_.PracticeMode);
        }
        ASSERT_EQ(Screen().State(), wanted);
        plat::InputScript().Press(plat::kKeyEscape);
        Frame();
        // The key is let go without a frame. The next pass begins with a new SetUp, and its Esc
        // has to count as a fresh press.
        plat::InputScript().Release(plat::kKeyEscape);
        EXPECT_TRUE(Screen().Leaving());
        EXPECT_FALSE(state_.StartGame);
    }
}

TEST_F(TitleScreenTest, AnItemIsClickedOncePerHoverAndOnlyOnTheFirstFrameOfAPress) {
    ToMain();
    Hover(2);
    EXPECT_EQ(Screen().HoverMain(), 2);
    Click();
    EXPECT_EQ(Screen().Page(), 2);
    // The page number would be 2 after a repeated click as well, so the log line is what shows
    // whether the page was opened again.
    EXPECT_EQ(LogCount("Title page: Credits"), 1);
    Click();  // the mouse has not left the item
    EXPECT_EQ(LogCount("Title page: Credits"), 1);

    Hover(1);  // straight to the next item: a new hover, so a click counts
    Click();
    EXPECT_EQ(Screen().Page(), 1);
    Hover(2);
    Click();
    EXPECT_EQ(LogCount("Title page: Credits"), 2);

    MouseAway();
    EXPECT_EQ(Screen().HoverMain(), 0);
    Hover(2);
    Click();  // after leaving every item, the same item again
    EXPECT_EQ(LogCount("Title page: Credits"), 3);

    // A held button chooses nothing it is dragged over.
    plat::InputScript().PressButton(1);
    // The button goes down over item 2, but the mouse is moved before the next frame, so the first
    // frame of the press sees no item. Item 3 is then a new hover with an old press and must not
    // open.
    MouseAway();
    Hover(3);
    Frame();
    plat::InputScript().ReleaseButton(1);
    Frame();
    EXPECT_EQ(Screen().Page(), 2);
    EXPECT_EQ(LogCount("Title page: How to Play"), 0);
}

TEST_F(TitleScreenTest, ContinuePreviousIsOfferedOnlyWithASavedGame) {
    ToMain();
    // The fresh settings hold no saved game, so item 7 does not even take the hover.
    Hover(7);
    EXPECT_EQ(Screen().HoverPlay(), 0);
    Click();
    EXPECT_EQ(Screen().State(), TitleState::Main);

    vostrel::ContinueMemory saved;
    saved.LevelType = vostrel::kLevelLight;
    saved.Successes = 3;
    saved.Failures = 1;
    saved.Money = 12345;
    saved.RankIndex = 2;
    saved.MapIndex = 4;
    // The map order is filled with every number from 1 to kMapCount once, so the saved game is
    // complete.
    for (int i = 0; i < vostrel::kMapCount; ++i) saved.MapOrder[static_cast<std::size_t>(i)] = i + 1;
    ASSERT_TRUE(vostrel::SaveContinueMemory(*state_.Settings, state_.PlayerName, saved));
    state_.ContinueGame = false;
    // The screen is started again after the save, and only this second run offers item 7. The
    // level checked at the end comes from the saved game, as this item names none itself.
    ToMain();
    Hover(7);
    EXPECT_EQ(Screen().HoverPlay(), 7);
    Click();
    EXPECT_EQ(Screen().State(), TitleState::ToGame);
    EXPECT_TRUE(state_.ContinueGame);
    EXPECT_FALSE(state_.PracticeMode);
    EXPECT_EQ(state_.LevelType, 1);
}

// Every menu item's gem picture, the hover sound and the sound of choosing it. The sprite sheet is replaced
// by one whose gem pictures are each a plain colour of their own, so the colour at the middle of an icon
// tells which picture it shows; a sound slot a frame played is told by its play position, which every
// slot is given beforehand and a play rewinds.
TEST_F(TitleScreenTest, EachItemShowsItsGemAndPlaysItsSounds) {
    // X and Y are the upper left corner of a gem's 40 by 40 picture on the sheet.
    struct Gem {
        std::int32_t X, Y;
        std::uint32_t Colour;
    };
    // The painted colours need not match the names: red is painted 0x00FFFF. What counts is that
    // all six differ from each other and from the grey around them, so a wrong rectangle shows up
    // as a wrong colour.
    const Gem purple{123, 82, 0xFF00FFU}, orange{164, 41, 0xFF0000U}, yellow{0, 82, 0xFFFF00U}, red{41, 82, 0x00FFFFU},
        green{82, 82, 0x00FF00U}, black{205, 82, 0x0000FFU};
    plat::gfx::Image sheet{256, 256, std::vector<std::uint32_t>(256U * 256U, 0xFF808080U)};
    for (const Gem& gem : {purple, orange, yellow, red, green, black}) {
        for (std::int32_t y = gem.Y; y < gem.Y + 40; ++y) {
            // Pixels lie row by row, 256 to a row, and the top byte 0xFF makes each one opaque.
            for (std::int32_t x = gem.X; x < gem.X + 40; ++x)
                sheet.pixels[static_cast<std::size_t>(y * 256 + x)] = 0xFF000000U | gem.Colour;
        }
    }
    const std::string sheetPath = dir_ / "sheet.bmp";
    ASSERT_EQ(plat::gfx::SaveImageToFile(sheetPath, plat::gfx::ImageFileType::kBmp, sheet), plat::gfx::kOk);
    // The picture takes the place of the sheet in texture slot 3, from which the icons are drawn.
    ASSERT_TRUE(Engine().Texture().Load(3, sheetPath, 0, true));
    std::shared_ptr<plat::gfx::Surface> back;
    ASSERT_EQ(Engine().Scene().GetDirect3DDevice8()->GetBackBuffer(0, back), plat::gfx::kOk);

    vostrel::ContinueMemory saved;  // so that "Continue Previous" is offered
    saved.LevelType = vostrel::kLevelNormal;
    saved.RankIndex = 2;
    saved.MapIndex = 4;
    for (int i = 0; i < vostrel::kMapCount; ++i) saved.MapOrder[static_cast<std::size_t>(i)] = i + 1;
    ASSERT_TRUE(vostrel::SaveContinueMemory(*state_.Settings, state_.PlayerName, saved));

    constexpr std::int32_t kProbe = 2000;  // a play position no play reaches within a frame
    pyl::Sound& sound = Engine().Sound();
    const auto probeSlots = [&] {
        // The slots are stopped first, since one still playing would move away from the probe
        // position by itself and look as if it had just been started.
        sound.StopAll();
        for (std::int32_t slot = 1; slot <= 23; ++slot) sound.Position(slot, kProbe);
    };
    const auto playedSlots = [&] {
        std::vector<std::int32_t> played;
        for (std::int32_t slot = 1; slot <= 23; ++slot) {
            if (sound.Position(slot) != kProbe) played.push_back(slot);
        }
        return played;
    };

    struct Case {
        std::int32_t Item;
        Gem Picture;
        std::int32_t ChoiceSound;
    };
    const Case cases[] = {
        {1, purple, 17}, {2, orange, 17}, {3, yellow, 17}, {4, red, 4},    {5, green, 17},
        {6, black, 14},  {7, orange, 10}, {8, yellow, 12}, {9, green, 10}, {10, red, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.Item);
        // Choosing an item can start a game or the exit timer, so every case begins with a new
        // run. The mouse is then moved away so that the icon is read without a hover.
        ToMain();
        MouseAway();
        const auto middleX = static_cast<int>(TitleScreen::ItemX(c.Item)) + 20;
        const auto middleY = static_cast<int>(TitleScreen::ItemY(c.Item)) + 20;
        // The mask removes the top byte, so only red, green and blue are compared.
        EXPECT_EQ(back->Pixel(middleX, middleY) & 0x00FFFFFFU, c.Picture.Colour);

        probeSlots();
        Hover(c.Item);
        EXPECT_EQ(playedSlots(), std::vector<std::int32_t>{2});
        // The slots are set again between hover and click; otherwise slot 2 would still count as
        // played and mix with the sound of the choice.
        probeSlots();
        Click();
        EXPECT_EQ(playedSlots(), std::vector<std::int32_t>{c.ChoiceSound});
    }
}

TEST_F(TitleScreenTest, ExitEndsTheScreenOneSecondLaterWithoutAGame) {
    ToMain();
    Hover(6);
    Click();
    // The click only records the request. The screen goes on drawing until the timer runs out,
    // which is why the time is measured from here.
    EXPECT_TRUE(Screen().ExitRequested());
    const std::int32_t waited = RunUntil([] { return false; });
    EXPECT_TRUE(Screen().Leaving());
    EXPECT_FALSE(state_.StartGame);
    EXPECT_GE(waited, 900);  // the click's second frame already counted towards the second
    EXPECT_LE(waited, 1100);
}

TEST_F(TitleScreenTest, AtMostOneGemStartsEveryFiveSecondsAndNeverMoreThan25) {
    // The start is taken before the fly-in, so `elapsed` covers the whole run and the bound below
    // cannot be too strict.
    const std::int32_t start = clock_.Now();
    ToMain();
    int most = 0;
    // 300 frames of 500 ms make 150 seconds, time enough for 30 gems, so the limit of 25 is really
    // put to the test.
    for (int frame = 0; frame < 300; ++frame) {
        Frame(500);
        const int on = GemsOn();
        const std::int32_t elapsed = plat::TickDiff(clock_.Now(), start);
        // Whole division gives the allowed number: after 12,500 ms at most 2 gems may be on.
        ASSERT_LE(on, elapsed / 5000) << elapsed;
        most = std::max(most, on);
    }
    EXPECT_EQ(most, 25);
    EXPECT_EQ(GemsOn(), 25);

    ToMain();  // a new run switches the gems off
    // The drop and the fly-in take about 1.6 seconds, less than the five a first gem needs, so
    // every gem still on would be left from the run before.
    EXPECT_EQ(GemsOn(), 0);
}

TEST_F(TitleScreenTest, F6AndF7CycleTheVolumeLevelsAndF9TheFrameRateLock) {
    // Both levels start at 2, so the first press gives 1 and the third returns to 2.
    state_.Volumes.Sfx = 2;
    state_.Volumes.Music = 2;
    Screen().SetUp();
    const std::vector<std::pair<std::int32_t, std::int32_t>> cycle = {{1, 70}, {0, 0}, {2, 100}};
    for (const auto& [level, volume] : cycle) {
        PressKey(plat::kKeyF6);
        EXPECT_EQ(state_.Volumes.Sfx, level);
        EXPECT_EQ(Engine().Sound().Volume(1), volume);
        // Slots 1 and 23 are the two ends of the range of sounds, so a loop that stops one short
        // is noticed.
        EXPECT_EQ(Engine().Sound().Volume(23), volume);
        PressKey(plat::kKeyF7);
        EXPECT_EQ(state_.Volumes.Music, level);
        EXPECT_EQ(Engine().Music().Volume(), static_cast<float>(volume));
        // Level 0 mutes the music besides setting its volume to 0, and the next press has to lift
        // the mute again.
        EXPECT_EQ(Engine().Music().Mute(), level == 0);
    }
    EXPECT_FALSE(state_.FpsLock);
    PressKey(plat::kKeyF9);
    EXPECT_TRUE(state_.FpsLock);
    PressKey(plat::kKeyF9);
    EXPECT_FALSE(state_.FpsLock);
    PressKey(plat::kKeyF4);
    EXPECT_TRUE(Engine().Scene().SceneInfo());
    EXPECT_FALSE(Screen().Leaving());
}

TEST_F(TitleScreenTest, ScreenshotsGoToTheDataFolderAndNeverReplaceOneOfTheSameSecond) {
    clock_.SetLocalTime({2026, 12, 17, 11, 5, 9, 0});
    Screen().SetUp();
    plat::InputScript().Press(plat::kKeyF8);
    // The local time begins at exactly second 9, and three frames of 1 ms stay inside it, so both
    // pictures get the same time. The key is released in between because a held key would not be a
    // second press.
    Frame(1);
    plat::InputScript().Release(plat::kKeyF8);
    Frame(1);
    plat::InputScript().Press(plat::kKeyF8);
    Frame(1);
    const fs::path folder = state_.Paths.DataFolder;
    EXPECT_TRUE(fs::is_regular_file(folder / "ScreenPic20261217110509.bmp"));
    EXPECT_TRUE(fs::is_regular_file(folder / "ScreenPic20261217110509-2.bmp"));
    // The bound is one byte for each pixel, 786,432 in all, so a file with nothing but a header
    // fails.
    EXPECT_GT(fs::file_size(folder / "ScreenPic20261217110509.bmp"), 1024U * 768U);
}

TEST_F(TitleScreenTest, TheHelpLinkOpensTheHelpPageAfterTheFrameOnlyWhenItExists) {
    ToMain();
    Hover(3);
    Click();
    ASSERT_EQ(Screen().Page(), 3);
    const float w = Engine().Font().GetStringWidth(3, vostrel::kHelpLinkText, 2.0F, 1.0F, 0.5F);
    // The link's box starts at x 55 and is as wide as its text. With more than 100 pixels of
    // width, x = 60 lies safely inside for the clicks below.
    ASSERT_GT(w, 100.0F);

    Engine().Mouse().X(55.0F + w + 1.0F);  // inside the yellow frame, outside the link's box
    Engine().Mouse().Y(710.0F);
    Click();
    EXPECT_TRUE(opened_.empty());

    // Only x changes; y stays at 710. The mouse comes from outside the box, so this is a new hover
    // and the click counts.
    Engine().Mouse().X(60.0F);
    Click();  // no help page in the program folder
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(LogCount("Help page not found: " + state_.AppPath + "help/help.htm"), 1);

    fs::create_directories(fs::path(state_.AppPath) / "help");
    testing_support::WriteText(state_.AppPath + "help/help.htm", "<html></html>\n");
    // The link has already taken its click for this hover, so the mouse has to leave before it
    // accepts another.
    MouseAway();
    Engine().Mouse().X(60.0F);
    Engine().Mouse().Y(710.0F);
    Click();
    ASSERT_EQ(opened_.size(), 1U);
    // The opener receives an absolute path without "." or ".." parts, so the page is found
    // whatever the current folder is.
    EXPECT_EQ(opened_[0], fs::absolute(fs::path(state_.AppPath) / "help" / "help.htm").lexically_normal().string());
}

}  // namespace
