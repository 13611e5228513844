// Tests of Gui::Render and Gui::MouseOver: the frame's nine pieces, strips, bars and sliders under a
// scripted mouse, the button machine with its click sound, the modal message box and the event priority.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine_thread.h"
#include "gui_rig.h"

namespace {

using gui_test::Rig;
using pyl::PylGuiEventType;

ENGINE_TEST(GuiRender, DrawsTheNinePiecesOfAFrameInTheirOrder) {
    Rig rig;
    rig.gui.AddFrame(1, 300, 400, 48, 48, 100.0F, 50.0F, 4, 2, 0, 200.0F, 10.0F, 20.0F, 30.0F);
    rig.Frame(0.0F, 0.0F, false);
    struct Piece {
        std::int32_t srcX, srcY;
        float x, y, scaleX, scaleY;
    };
    const Piece pieces[] = {
        {316, 416, 116, 66, 4, 2}, {316, 400, 116, 50, 4, 1}, {316, 432, 116, 98, 4, 1},
        {300, 416, 100, 66, 1, 2}, {332, 416, 180, 66, 1, 2}, {300, 400, 100, 50, 1, 1},
        {332, 400, 180, 50, 1, 1}, {300, 432, 100, 98, 1, 1}, {332, 432, 180, 98, 1, 1},
    };
    ASSERT_EQ(rig.draws.size(), 9U);
    for (std::size_t i = 0; i < 9; ++i) {
        const pyl::GuiDraw& d = rig.draws[i];
        EXPECT_EQ(d.SrcLeft, pieces[i].srcX) << i;
        EXPECT_EQ(d.SrcTop, pieces[i].srcY) << i;
        EXPECT_EQ(d.SrcRight - d.SrcLeft, 16) << i;
        EXPECT_EQ(d.X, pieces[i].x) << i;
        EXPECT_EQ(d.Y, pieces[i].y) << i;
        EXPECT_EQ(d.ScaleX, pieces[i].scaleX) << i;
        EXPECT_EQ(d.ScaleY, pieces[i].scaleY) << i;
        EXPECT_EQ(d.Color, 0xC80A141EU) << i;
    }
}

ENGINE_TEST(GuiRender, MenuStripSectionsFollowTheMouseAndReportTheirNumber) {
    struct Case {
        float scaled;
        std::int32_t width, sections;
        float mouseX;
        std::int32_t value;  // 0: not over the strip
        std::int32_t hoverSrcX, hoverWidth;
        float hoverX;
    };
    const Case cases[] = {
        {1.0F, 200, 4, 149.0F, 1, 500, 50, 100.0F}, {1.0F, 200, 4, 150.0F, 2, 550, 50, 150.0F},
        {2.0F, 200, 4, 299.0F, 2, 550, 50, 200.0F}, {2.0F, 200, 4, 300.0F, 3, 600, 50, 300.0F},
        {1.0F, 100, 3, 140.0F, 2, 533, 33, 133.0F}, {1.0F, 100, 3, 199.0F, 3, 567, 33, 166.0F},
        {1.0F, 200, 4, 300.0F, 0, 0, 0, 0.0F},      {1.0F, 200, 4, 99.0F, 0, 0, 0, 0.0F},
        {1.0F, 200, 0, 150.0F, 0, 0, 0, 0.0F},  // no sections: nothing to hover or click
    };
    for (const Case& c : cases) {
        testing_support::RunOnFreshContext([&] {
            Rig rig;
            rig.gui.AddMenuStrip(4, c.width, 20, 0, 0, 500, 60, c.sections, 100.0F, 10.0F, true, c.scaled, 3);
            const pyl::PylGuiEvent event = rig.Frame(c.mouseX, 15.0F, false, true);
            EXPECT_EQ(event.eEventRaised, c.value != 0) << c.mouseX;
            EXPECT_EQ(rig.draws.size(), c.value != 0 ? 2U : 1U) << c.mouseX;
            if (c.value == 0) {
                EXPECT_TRUE(rig.sounds.empty());
                return;
            }
            EXPECT_EQ(event.eEventType, PylGuiEventType::eMenuStrip);
            EXPECT_EQ(event.eEventValue, c.value) << c.mouseX;
            EXPECT_EQ(rig.sounds, std::vector<std::int32_t>{3});
            const pyl::GuiDraw& hover = rig.draws[1];
            EXPECT_EQ(hover.SrcLeft, c.hoverSrcX) << c.mouseX;
            EXPECT_EQ(hover.SrcRight - hover.SrcLeft, c.hoverWidth) << c.mouseX;
            EXPECT_EQ(hover.SrcTop, 60);
            EXPECT_EQ(hover.X, c.hoverX) << c.mouseX;
        });
    }
}

ENGINE_TEST(GuiRender, MenuBarsSelectOnClickOrWhileHeldInSliderMode) {
    Rig rig;
    rig.gui.AddMenuBar(4, 200, 20, 0, 0, 0, 20, 0, 40, 4, 0.0F, 0.0F, true, 3, 1.0F, 5);
    rig.gui.AddMenuBar(4, 200, 20, 0, 0, 0, 20, 0, 40, 4, 0.0F, 100.0F, true, 1, 1.0F, 5, 0, true);
    pyl::PylGuiEvent event = rig.Frame(10.0F, 5.0F, false, true);
    EXPECT_EQ(event.eEventValue, 1);
    EXPECT_EQ(rig.gui.MenuBarValue(1), 1);
    EXPECT_EQ(rig.draws[1].SrcLeft, 100);  // the old selection is still drawn in the frame of the click
    EXPECT_EQ(rig.sounds.size(), 1U);
    rig.Frame(500.0F, 500.0F, false);
    EXPECT_EQ(rig.draws[1].SrcLeft, 0);
    // Slider mode: an event in every frame the button is held over it, never a sound.
    for (int frame = 0; frame < 3; ++frame) {
        event = rig.Frame(160.0F, 105.0F, true);
        EXPECT_TRUE(event.eEventRaised);
        EXPECT_EQ(event.eEventType, PylGuiEventType::eMenuBar);
        EXPECT_EQ(event.eEventIndex, 2);
        EXPECT_EQ(event.eEventValue, 4);
    }
    EXPECT_FALSE(rig.Frame(160.0F, 105.0F, false, true).eEventRaised);
    EXPECT_EQ(rig.gui.MenuBarValue(2), 4);
    EXPECT_EQ(rig.sounds.size(), 1U);
}

ENGINE_TEST(GuiRender, SliderBarsTakeTheValueUnderTheHeldMouseAndCentreTheMarker) {
    struct Case {
        float scaled;
        float mouseX;
        bool down;
        std::int32_t value;  // 0: no event
        float markerX;
    };
    const Case cases[] = {
        {1.0F, 200.0F, true, 1, 197.0F}, {1.0F, 319.0F, true, 120, 316.0F}, {2.0F, 261.0F, true, 31, 254.0F},
        {1.0F, 320.0F, true, 0, 206.0F}, {1.0F, 250.0F, false, 0, 206.0F},
    };
    for (const Case& c : cases) {
        testing_support::RunOnFreshContext([&] {
            Rig rig;
            rig.gui.AddSliderBar(5, 120, 10, 0, 0, 0, 40, 6, 8, 200.0F, 30.0F, true, 10, c.scaled);
            const pyl::PylGuiEvent event = rig.Frame(c.mouseX, 32.0F, c.down, true);
            EXPECT_EQ(event.eEventRaised, c.value != 0) << c.mouseX;
            if (c.value != 0) {
                EXPECT_EQ(event.eEventValue, c.value);
            }
            EXPECT_EQ(rig.gui.SliderBarValue(1), c.value != 0 ? c.value : 10);
            ASSERT_EQ(rig.draws.size(), 2U);
            // The marker's centre at DrawX + (Value - 1) x Scaled, minus half its scaled width cut to whole.
            EXPECT_EQ(rig.draws[1].X, c.scaled == 1.0F ? c.markerX : 254.0F) << c.mouseX;
            EXPECT_EQ(rig.draws[1].Y, 30.0F + 5.0F * c.scaled - 4.0F * c.scaled);
            EXPECT_TRUE(rig.sounds.empty());
        });
    }
}

// The button machine: each step is a frame with the mouse at x and the button held or not; the button
// lies at 100..109 across. Images: up at x 0, down at 10, hover at 20.
ENGINE_TEST(GuiRender, ButtonsClickOnlyWhenPressedAndReleasedOverThemselves) {
    struct Step {
        float x;
        bool down;
        bool event;
        std::int32_t image;
        bool lost = false;  // the poll could not read the mouse
    };
    const std::vector<std::vector<Step>> scripts = {
        {{50, true, false, 0}, {105, false, false, 20}},                          // pressed outside
        {{105, true, false, 10}, {150, true, false, 0}, {150, false, false, 0}},  // dragged off
        {{105, false, false, 20},
         {105, true, false, 10},
         {105, false, true, 0},  // a click
         {105, false, false, 20}},
        {{105, true, false, 10}, {150, true, false, 0}, {109, true, false, 10}, {109, false, true, 0}},  // back on
        {{110, true, false, 0}, {110, false, false, 0}},                                  // the box ends at 109
        {{105, true, false, 10}, {105, false, false, 0, true}, {105, false, false, 20}},  // focus lost: no click
    };
    for (const std::vector<Step>& script : scripts) {
        testing_support::RunOnFreshContext([&] {
            Rig rig;
            rig.gui.AddButton(6, 10, 10, 0, 0, 10, 0, 20, 0, 100.0F, 100.0F, 1.0F, 7, 0, 255.0F, 0.0F, 0.0F);
            std::int32_t clicks = 0;
            for (std::size_t i = 0; i < script.size(); ++i) {
                const Step& step = script[i];
                const pyl::PylGuiEvent event = rig.Frame(step.x, 105.0F, step.down, step.down, step.lost);
                EXPECT_EQ(event.eEventRaised, step.event) << "step " << i;
                ASSERT_EQ(rig.draws.size(), 1U);
                EXPECT_EQ(rig.draws[0].SrcLeft, step.image) << "step " << i;
                EXPECT_EQ(rig.draws[0].Color, 0xFFFF0000U);
                if (step.event) {
                    ++clicks;
                    EXPECT_EQ(event.eEventType, PylGuiEventType::eButton);
                    EXPECT_EQ(event.eEventIndex, 1);
                }
            }
            EXPECT_EQ(rig.sounds, std::vector<std::int32_t>(static_cast<std::size_t>(clicks), 7));
        });
    }
}

ENGINE_TEST(GuiRender, CheckBoxesAndOptionButtonsActOnTheClickWithTheirSounds) {
    Rig rig;
    rig.gui.AddCheckBox(2, 10, 10, 100, 0, 200, 0, 0.0F, 0.0F, 0, 1.0F, 4);
    rig.gui.AddOptionButton(2, 10, 10, 100, 0, 200, 0, 20.0F, 0.0F, true, 1.0F, 1, 8);
    rig.gui.AddOptionButton(2, 10, 10, 100, 0, 200, 0, 40.0F, 0.0F, false, 1.0F, 1, 8);
    pyl::PylGuiEvent event = rig.Frame(5.0F, 5.0F, true, true);
    EXPECT_EQ(event.eEventType, PylGuiEventType::eCheckBox);
    EXPECT_EQ(event.eEventValue, 1);
    EXPECT_EQ(rig.gui.CheckBoxValue(1), 1);
    EXPECT_EQ(rig.Frame(5.0F, 5.0F, true, true).eEventValue, 0);
    EXPECT_EQ(rig.sounds, (std::vector<std::int32_t>{4, 4}));
    rig.sounds.clear();

    event = rig.Frame(25.0F, 5.0F, true, true);  // already on: the event again, no sound
    EXPECT_EQ(event.eEventType, PylGuiEventType::eOptionButton);
    EXPECT_EQ(event.eEventIndex, 1);
    EXPECT_EQ(event.eEventValue, 1);
    EXPECT_TRUE(rig.sounds.empty());
    event = rig.Frame(45.0F, 5.0F, true, true);
    EXPECT_EQ(event.eEventIndex, 2);
    EXPECT_FALSE(rig.gui.OptionButtonValue(1));
    EXPECT_EQ(rig.sounds, std::vector<std::int32_t>{8});
    EXPECT_FALSE(rig.Frame(45.0F, 5.0F, true, false).eEventRaised);  // held, but not a new click
}

ENGINE_TEST(GuiRender, TheLastRaisedEventWinsAndAButtonOverridesACheckBox) {
    Rig rig;
    rig.gui.AddCheckBox(2, 10, 10, 100, 0, 200, 0, 0.0F, 0.0F);
    rig.gui.AddButton(6, 10, 10, 0, 0, 10, 0, 20, 0, 0.0F, 0.0F);
    rig.Frame(5.0F, 5.0F, true);  // press the button
    const pyl::PylGuiEvent event = rig.Frame(5.0F, 5.0F, false, true);
    EXPECT_EQ(event.eEventType, PylGuiEventType::eButton);
    EXPECT_EQ(event.eEventValue, 1);  // a button leaves the value of the event before it
    EXPECT_EQ(rig.gui.CheckBoxValue(1), 1);
    EXPECT_FALSE(rig.Frame(50.0F, 50.0F, false).eEventRaised);
    EXPECT_EQ(rig.gui.GetEvent().eEventType, PylGuiEventType::eButton);
    EXPECT_EQ(rig.gui.GetLastEvent().eEventIndex, 1);
    EXPECT_TRUE(rig.gui.GetLastEvent().eEventRaised);
}

pyl::PylGuiMsgBoxConfig Box() {
    pyl::PylGuiMsgBoxConfig box;
    box.id = 77;
    box.BackgroundTexture = 8;
    box.BackgroundWidth = 300;
    box.BackgroundHeight = 200;
    box.BackgroundXpos = 200.0F;
    box.BackgroundYpos = 100.0F;
    box.BackgroundAlpha = 255.0F;
    box.Button1Texture = 10;
    box.Button1Width = 40;
    box.Button1Height = 20;
    box.Button1SrcXDown = 40;
    box.Button1SrcXHover = 80;
    box.Button1Xpos = 20.0F;
    box.Button1Ypos = 150.0F;
    box.Button2Texture = 11;
    box.Button2Width = 40;
    box.Button2Height = 20;
    box.Button2SrcXDown = 40;
    box.Button2SrcXHover = 80;
    box.Button2Xpos = 200.0F;
    box.Button2Ypos = 150.0F;
    box.TextFontIndex = 1;
    box.TextXpos = 10.0F;
    box.TextYpos = 10.0F;
    box.TextString = "AAA AAA";
    box.TextSpacing = 0.0F;
    box.TextWrapWidth = 50.0F;
    box.TextWrapLineSpacing = 4;
    box.SoundChannel = 12;
    return box;
}

ENGINE_TEST(GuiRender, TheMessageBoxIsModalAndClosesOnItsButtons) {
    Rig rig;
    gui_test::InstallFont(12);
    rig.gui.AddCheckBox(2, 500, 500, 100, 0, 200, 0, 0.0F, 0.0F);
    rig.gui.AddButton(6, 500, 500, 0, 0, 10, 0, 20, 0, 0.0F, 0.0F);
    const pyl::PylGuiMsgBoxConfig box = Box();
    rig.gui.MessageBox(box);
    rig.gui.MessageBox(box);  // the caller's record is never changed: the same place again

    // Under the box nothing is clicked or hovered, and MouseOver reports nothing.
    pyl::PylGuiEvent event = rig.Frame(420.0F, 255.0F, true, true);
    EXPECT_FALSE(event.eEventRaised);
    EXPECT_EQ(rig.gui.CheckBoxValue(1), 0);
    EXPECT_EQ(rig.DrawsOf(6)[0].SrcLeft, 0);
    EXPECT_FALSE(rig.gui.MouseOver().eMouseOverObject);
    ASSERT_EQ(rig.DrawsOf(10).size(), 1U);
    EXPECT_EQ(rig.DrawsOf(10)[0].X, 220.0F);
    EXPECT_EQ(rig.DrawsOf(11)[0].SrcLeft, 40);  // button 2 at 400..439, 250..269 is down
    // Text: two lines at scale 1, 12 + 4 pixels apart, from (210, 110); the second ends with its blank.
    const std::vector<pyl::GuiDraw> glyphs = rig.DrawsOf(9);
    ASSERT_EQ(glyphs.size(), 7U);
    EXPECT_EQ(glyphs[0].X, 210.0F);
    EXPECT_EQ(glyphs[0].Y, 110.0F);
    EXPECT_EQ(glyphs[3].X, 210.0F);
    EXPECT_EQ(glyphs[3].Y, 126.0F);

    event = rig.Frame(420.0F, 255.0F, false);
    EXPECT_TRUE(event.eEventRaised);
    EXPECT_EQ(event.eEventType, PylGuiEventType::eMsgBox);
    EXPECT_EQ(event.eEventIndex, 77);
    EXPECT_EQ(event.eEventValue, 2);
    EXPECT_EQ(rig.gui.GetLastEvent().eEventIndex, 77);
    EXPECT_EQ(rig.sounds, std::vector<std::int32_t>{12});
    EXPECT_EQ(rig.DrawsOf(11).size(), 1U);  // still drawn in the frame that closed it
    rig.Frame(420.0F, 255.0F, false);
    EXPECT_TRUE(rig.DrawsOf(8).empty());
    EXPECT_EQ(rig.DrawsOf(6)[0].SrcLeft, 20);  // the button under it hovers again
}

ENGINE_TEST(GuiRender, MouseOverReportsTheLastWidgetFoundAndFollowsItsFrame) {
    Rig rig;
    rig.gui.AddFrame(1, 0, 0, 48, 48, 100.0F, 100.0F, 4, 4);
    rig.gui.AddButton(6, 10, 10, 0, 0, 10, 0, 20, 0, 20.0F, 20.0F, 1.0F, 0, 1);
    rig.gui.AddText(1, "AAAA", 300.0F, 300.0F);
    Rig::Mouse(125.0F, 125.0F, false);
    pyl::PylGuiMouseOver over = rig.gui.MouseOver();
    EXPECT_EQ(over.eMouseOverType, PylGuiEventType::eButton);
    EXPECT_EQ(over.eMouseOverXPos, 120.0F);
    Rig::Mouse(110.0F, 110.0F, false);
    over = rig.gui.MouseOver();
    EXPECT_EQ(over.eMouseOverType, PylGuiEventType::eFrame);
    EXPECT_EQ(over.eMouseOverWidth, 96.0F);
    Rig::Mouse(305.0F, 305.0F, false);
    over = rig.gui.MouseOver();
    EXPECT_FALSE(over.eMouseOverObject);
    EXPECT_EQ(over.eMouseOverIndex, 0);

    rig.gui.FrameX(1, 0.0F);  // the button moves with its frame in the next Render
    rig.Frame(0.0F, 0.0F, false);
    EXPECT_EQ(rig.DrawsOf(6)[0].X, 20.0F);
    // Attachment works one level deep: the frame's own offset places what hangs on it.
    rig.gui.AddFrame(1, 0, 0, 48, 48, 10.0F, 0.0F, 1, 1, 1);
    rig.gui.AddButton(6, 10, 10, 0, 0, 10, 0, 20, 0, 5.0F, 0.0F, 1.0F, 0, 2);
    rig.gui.FrameX(1, 100.0F);
    rig.Frame(0.0F, 0.0F, false);
    EXPECT_EQ(rig.DrawsOf(6)[1].X, 15.0F);
}

// Sizes and values at the ends of their range are drawn and measured without overflow: every sum is held
// within its type (the sanitizer build checks the arithmetic itself).
ENGINE_TEST(GuiRender, ExtremeSizesAndValuesDrawAndMeasureWithoutOverflow) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    Rig rig;
    rig.gui.AddFrame(1, kMost - 10, kMost - 10, kMost / 2, kMost / 2, 0.0F, 0.0F, kMost, kMost);
    rig.gui.AddMenuBar(4, 200, 20, 0, 0, 0, 20, 0, 40, 4, 0.0F, 100.0F, true, kLeast);
    rig.gui.AddSliderBar(5, 120, 10, 0, 0, 0, 40, 6, 8, 200.0F, 30.0F, true, kLeast);
    rig.Frame(5.0F, 105.0F, false);
    ASSERT_FALSE(rig.draws.empty());
    for (const pyl::GuiDraw& d : rig.draws) {
        EXPECT_LE(d.SrcLeft, d.SrcRight);
        EXPECT_TRUE(std::isfinite(d.X) && std::isfinite(d.Y));
    }
    Rig::Mouse(5.0F, 5.0F, false);
    const pyl::PylGuiMouseOver over = rig.gui.MouseOver();
    EXPECT_EQ(over.eMouseOverType, PylGuiEventType::eFrame);
    EXPECT_GT(over.eMouseOverWidth, 0.0F);
    EXPECT_GT(over.eMouseOverHeight, 0.0F);
}

}  // namespace
