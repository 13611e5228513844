// Tests of the GUI's widget records: option groups, the value limits, the keep rules of the Set members,
// Reset, Count and the events of a disabled GUI.
#include <gtest/gtest.h>

#include "engine_thread.h"
#include "gui_rig.h"

namespace {

using gui_test::Rig;
using pyl::PylGuiEventType;

// Adds a 10 x 10 button at (0, 0) whose on image starts at source x 100 and off image at x 200, so
// a draw's SrcLeft tells which state was drawn.
void AddOption(pyl::Gui& gui, std::int32_t group, bool value = true) {
    gui.AddOptionButton(2, 10, 10, 100, 0, 200, 0, 0.0F, 0.0F, value, 1.0F, group);
}

// Buttons are numbered from 1 in the order they were added, across groups. Each button added as on
// switches off the earlier ones of its group: the second clears the first and the fourth clears
// the second, while the third is alone in group 2 and stays on.
ENGINE_TEST(GuiWidgets, OptionButtonsOfAGroupExcludeEachOtherAndLeaveOtherGroupsAlone) {
    Rig rig;
    AddOption(rig.gui, 1);
    AddOption(rig.gui, 1);
    AddOption(rig.gui, 2);
    AddOption(rig.gui, 1);
    EXPECT_FALSE(rig.gui.OptionButtonValue(1));
    EXPECT_FALSE(rig.gui.OptionButtonValue(2));
    EXPECT_TRUE(rig.gui.OptionButtonValue(3));
    EXPECT_TRUE(rig.gui.OptionButtonValue(4));
    rig.gui.OptionButtonValue(4, false);  // a group may have none on
    EXPECT_FALSE(rig.gui.OptionButtonValue(1) || rig.gui.OptionButtonValue(2) || rig.gui.OptionButtonValue(4));
    rig.gui.OptionButtonValue(2, true);
    EXPECT_TRUE(rig.gui.OptionButtonValue(2));
    EXPECT_TRUE(rig.gui.OptionButtonValue(3));
    AddOption(rig.gui, 1, false);  // an off button switches nobody off
    EXPECT_TRUE(rig.gui.OptionButtonValue(2));

    // The images follow the values: on at x 100, off at x 200.
    rig.Frame(500.0F, 500.0F, false);
    // One draw per button, in number order, so expected[i] belongs to button i + 1: only buttons 2
    // and 3 are on.
    ASSERT_EQ(rig.draws.size(), 5U);
    const std::int32_t expected[] = {200, 100, 100, 200, 200};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(rig.draws[i].SrcLeft, expected[i]) << i;
}

// Values passed to the Add members are stored unchecked, even out of range; the same numbers given
// to the value setters are limited.
ENGINE_TEST(GuiWidgets, ValueSettersLimitWhileAddStoresAsGiven) {
    Rig rig;
    rig.gui.AddCheckBox(2, 10, 10, 100, 0, 200, 0, 0.0F, 0.0F, 2);
    rig.gui.AddMenuBar(2, 100, 10, 0, 0, 0, 20, 0, 40, 4, 0.0F, 0.0F, true, 9);
    // The first slider is 120 x 8 and the second 8 x 90. Their upper limits below, 120 and 90, are
    // the long side of each.
    rig.gui.AddSliderBar(2, 120, 8, 0, 0, 0, 30, 6, 6, 0.0F, 0.0F, true, 700);
    rig.gui.AddSliderBar(2, 8, 90, 0, 0, 0, 30, 6, 6, 0.0F, 0.0F, false);
    EXPECT_EQ(rig.gui.CheckBoxValue(1), 2);
    EXPECT_EQ(rig.gui.MenuBarValue(1), 9);
    EXPECT_EQ(rig.gui.SliderBarValue(1), 700);
    rig.Frame(500.0F, 500.0F, false);
    EXPECT_EQ(rig.draws.back().SrcLeft, 200);  // the check box, drawn last, shows its off image

    struct Case {
        std::int32_t given;
        std::int32_t check;
        std::int32_t bar;
        std::int32_t horizontal;
        std::int32_t vertical;
    };
    // Each given number goes to all four widgets. The check box ends at 0 or 1 and the others
    // start at 1, so -5 gives 0, 1, 1, 1 and 500 gives 1, 4, 120, 90.
    const Case cases[] = {{2, 1, 2, 2, 2}, {-5, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {7, 1, 4, 7, 7}, {500, 1, 4, 120, 90}};
    for (const Case& c : cases) {
        rig.gui.CheckBoxValue(1, c.given);
        rig.gui.MenuBarValue(1, c.given);
        rig.gui.SliderBarValue(1, c.given);
        rig.gui.SliderBarValue(2, c.given);
        EXPECT_EQ(rig.gui.CheckBoxValue(1), c.check) << c.given;
        EXPECT_EQ(rig.gui.MenuBarValue(1), c.bar) << c.given;
        EXPECT_EQ(rig.gui.SliderBarValue(1), c.horizontal) << c.given;
        EXPECT_EQ(rig.gui.SliderBarValue(2), c.vertical) << c.given;
    }
    // The setter stores 1 here, which draws the on image, whereas the 2 stored by AddCheckBox
    // above drew the off image.
    rig.gui.CheckBoxValue(1, 2);
    rig.Frame(500.0F, 500.0F, false);
    EXPECT_EQ(rig.draws.back().SrcLeft, 100);  // on image
}

ENGINE_TEST(GuiWidgets, SetMembersKeepFieldsByTheirOwnRules) {
    Rig rig;
    rig.gui.AddFrame(1, 0, 0, 48, 32, 10.0F, 20.0F, 5, 3);
    // For a position only -1 means keep: X takes -2 while Y, left out, stays at 20.
    rig.gui.SetFrame(1, -1, -1, -1, -1, -1, -2.0F);
    EXPECT_EQ(rig.gui.FrameX(1), -2.0F);  // a position of -2 is stored
    EXPECT_EQ(rig.gui.FrameY(1), 20.0F);
    // For the size and the alpha other negatives keep the old value too, so -5 and -2 change
    // nothing here.
    rig.gui.SetFrame(1, -1, -1, -1, -5, -1, -1.0F, -1.0F, -1, -1, -1, -2.0F);
    rig.Frame(-100.0F, -100.0F, false);
    // The source image is cut into 3 x 3 pieces of 16 x 10 (32 / 3 rounded down), with one draw
    // for each piece however many cells the middle has.
    ASSERT_EQ(rig.draws.size(), 9U);
    EXPECT_EQ(rig.draws[0].Color, 0xFFFFFFFFU);  // alpha and size kept
    EXPECT_EQ(rig.draws[0].SrcRight - rig.draws[0].SrcLeft, 16);
    EXPECT_EQ(rig.draws[0].SrcBottom - rig.draws[0].SrcTop, 10);
    // 48 x 32 with a middle of 5 x 3 cells covers 112 x 50.
    const pyl::PylGuiMouseOver over = [&] {
        // The last covered pixel: 16 x (5 + 2) = 112 wide and 10 x (3 + 2) = 50 high, counted from
        // (-2, 20). MouseOver sees the new mouse position without a Render in between.
        Rig::Mouse(-2.0F + 111.0F, 20.0F + 49.0F, false);
        return rig.gui.MouseOver();
    }();
    EXPECT_TRUE(over.eMouseOverObject);
    EXPECT_EQ(over.eMouseOverWidth, 112.0F);
    EXPECT_EQ(over.eMouseOverHeight, 50.0F);

    rig.gui.AddTile(3, 0, 0, 8, 8, 0.0F, 0.0F);
    rig.gui.SetTile(1, -1, -1, -1, -1, -1, -1.0F, -1.0F, -1.0F, 128.0F);  // Enabled left out: hidden
    rig.Frame(-100.0F, -100.0F, false);
    EXPECT_TRUE(rig.DrawsOf(3).empty());
    // Every field but Enabled is kept, so the tile reappears with the alpha of 128 that was stored
    // while it was hidden.
    rig.gui.SetTile(1, -1, -1, -1, -1, -1, -1.0F, -1.0F, -1.0F, -1.0F, -1, true);
    rig.Frame(-100.0F, -100.0F, false);
    ASSERT_EQ(rig.DrawsOf(3).size(), 1U);
    EXPECT_EQ(rig.DrawsOf(3)[0].Color >> 24U, 128U);

    rig.gui.AddText(1, "AB", 400.0F, 0.0F, 1.0F, 255.0F, 255.0F, 255.0F, 2.0F, pyl::PylGuiTextAlign::tCenter);
    rig.gui.AddText(1, "AAAAAAAAAA", 400.0F, 0.0F, 1.0F, 255.0F, 255.0F, 255.0F, 0.0F, pyl::PylGuiTextAlign::tCenter);
    // Ten glyphs of 10 at scale 2 measure 200, up from 100, which moves the centred start from 350
    // to 300.
    rig.gui.SetText(2, "", -1.0F, -1.0F, 2.0F);  // keeps the text, measures it again, hides it
    EXPECT_EQ(rig.gui.TextString(2), "AAAAAAAAAA");
    // Only the last argument changes anything: it shows the text again, at the scale of 2 set
    // before.
    rig.gui.SetText(2, "", -1.0F, -1.0F, -1.0F, -1.0F, -1.0F, -1.0F, -1.0F, -1, -1.0F, -1, -1, true);
    rig.gui.TextString(1, "A");  // a shorter text is centred by its own width
    rig.Frame(-100.0F, -100.0F, false);
    const std::vector<pyl::GuiDraw> glyphs = rig.DrawsOf(9);
    // One glyph of text 1, then ten of text 2, so glyphs[1] is where text 2 starts. Texture 9 is
    // the one InstallFont gives the font.
    ASSERT_EQ(glyphs.size(), 11U);
    EXPECT_EQ(glyphs[0].X, 394.0F);  // 400 - 12 / 2
    EXPECT_EQ(glyphs[1].X, 300.0F);  // 400 - 200 / 2 at scale 2
    EXPECT_EQ(glyphs[1].ScaleX, 2.0F);
}

ENGINE_TEST(GuiWidgets, ResetEmptiesEveryListAndHidesTheMessageBox) {
    Rig rig;
    rig.gui.AddFrame(1, 0, 0, 48, 48, 0.0F, 0.0F, 1, 1);
    rig.gui.AddText(1, "A", 0.0F, 0.0F);
    rig.gui.AddButton(2, 10, 10, 0, 0, 10, 0, 20, 0, 0.0F, 0.0F);
    AddOption(rig.gui, 1);
    const pyl::PylGuiCount before = rig.gui.Count();
    EXPECT_EQ(before.eFrameCount, 1);
    EXPECT_EQ(before.eTextCount, 1);
    EXPECT_EQ(before.eButtonCount, 1);
    EXPECT_EQ(before.eOptionButtonCount, 1);
    pyl::PylGuiMsgBoxConfig box;
    box.BackgroundTexture = 7;
    rig.gui.MessageBox(box);
    rig.gui.Reset();
    const pyl::PylGuiCount after = rig.gui.Count();
    // Counts cannot be negative, so a sum of 0 means that each list is empty.
    EXPECT_EQ(after.eFrameCount + after.eMenuStripCount + after.eMenuBarCount + after.eCheckBoxCount +
                  after.eOptionButtonCount + after.eSliderBarCount + after.eButtonCount + after.eTileCount +
                  after.eTextCount,
              0);
    // The box was shown before Reset, so an empty frame covers it as well as the widgets.
    rig.Frame(0.0F, 0.0F, false);
    EXPECT_TRUE(rig.draws.empty());
    // Numbering starts again at 1 after a Reset, so numbers kept from before it no longer name the
    // same widgets.
    rig.gui.AddText(1, "new", 0.0F, 0.0F);
    EXPECT_EQ(rig.gui.TextString(1), "new");
    EXPECT_EQ(rig.gui.TextString(2), "");  // numbers outside the list are ignored
}

ENGINE_TEST(GuiWidgets, ADisabledGuiDrawsNothingAndReportsZeroEvents) {
    Rig rig;
    rig.gui.AddCheckBox(2, 10, 10, 100, 0, 200, 0, 0.0F, 0.0F);
    // The click at (5, 5) lies inside the 10 x 10 check box and leaves an event behind for the
    // checks on GetLastEvent below.
    ASSERT_TRUE(rig.Frame(5.0F, 5.0F, false, true).eEventRaised);
    rig.gui.Enabled(false);
    const pyl::PylGuiEvent event = rig.Frame(5.0F, 5.0F, false, true);
    EXPECT_TRUE(rig.draws.empty());
    EXPECT_FALSE(event.eEventRaised);
    // eFrame is also the type reported when nothing happened, so eEventRaised has to be read
    // before the type.
    EXPECT_EQ(event.eEventType, PylGuiEventType::eFrame);
    EXPECT_EQ(rig.gui.GetLastEvent().eEventIndex, 0);
    // The mouse is still over the check box; being disabled is what makes this false.
    EXPECT_FALSE(rig.gui.MouseOver().eMouseOverObject);
    EXPECT_EQ(rig.gui.CheckBoxValue(1), 1);  // frozen, not lost
    rig.gui.Enabled(true);
    EXPECT_FALSE(rig.gui.GetEvent().eEventRaised);  // cleared by the disabled Render
    // The last event was only withheld while the GUI was disabled, and the earlier click is
    // reported again once it is enabled.
    EXPECT_EQ(rig.gui.GetLastEvent().eEventType, PylGuiEventType::eCheckBox);
}

}  // namespace
