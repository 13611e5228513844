// Headless game windows: their ids and presenters, minimise requests, and the event pump's step of the input
// script (which the pump of the splashes leaves alone).
#include "pylplatform/window/window.h"

#include <gtest/gtest.h>

#include <memory>

#include "pylplatform/gfx/direct3d.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/input/input_script.h"

namespace {

namespace gfx = plat::gfx;

TEST(GameWindow, HeadlessWindowsRegisterTheirPresenterUntilClosed) {
    ASSERT_TRUE(plat::HeadlessRequested());  // the tests run with PYL_HEADLESS=1
    std::uint32_t firstId = 0;
    {
        const std::unique_ptr<plat::GameWindow> first = plat::GameWindow::Open("first", 320, 200);
        const std::unique_ptr<plat::GameWindow> second = plat::GameWindow::Open("second", 0, -4);
        ASSERT_TRUE(first->IsHeadless());
        firstId = first->Id();
        EXPECT_NE(firstId, 0U);
        EXPECT_NE(second->Id(), firstId);
        EXPECT_LE(firstId, 0x7FFFFFFFU);  // fits the engine's signed window fields
        EXPECT_EQ(gfx::FindWindowPresenter(firstId), first->HeadlessFrames());
        int width = 0;
        int height = 0;
        second->HeadlessFrames()->ClientSize(width, height);
        EXPECT_EQ(width, 1);  // at least one pixel
        EXPECT_EQ(height, 1);

        // A windowed device made for the window takes its client size and presents into it.
        const gfx::Direct3D root(gfx::AdapterProfile::Default());
        gfx::PresentParameters params;
        params.windowed = 1;
        params.deviceWindow = firstId;
        std::shared_ptr<gfx::Device> device;
        ASSERT_EQ(root.CreateDevice(0, gfx::kDevTypeHal, firstId, gfx::kCreateSoftwareVertexProcessing, params, device),
                  gfx::kOk);
        ASSERT_EQ(device->Clear(gfx::kClearTarget, 0xFF336699U, 1.0F, 0), gfx::kOk);
        ASSERT_EQ(device->Present(), gfx::kOk);
        EXPECT_EQ(first->HeadlessFrames()->FrameWidth(), 320);
        EXPECT_EQ(first->HeadlessFrames()->FrameHeight(), 200);
        EXPECT_EQ(first->HeadlessFrames()->FramePixel(319, 199), 0xFF336699U);
    }
    EXPECT_EQ(gfx::FindWindowPresenter(firstId), nullptr);
}

TEST(GameWindow, HeadlessWindowCountsItsMinimiseRequests) {
    const std::unique_ptr<plat::GameWindow> window = plat::GameWindow::Open("game", 320, 200);
    ASSERT_TRUE(window->IsHeadless());
    EXPECT_EQ(window->MinimizeRequests(), 0);
    window->Minimize();
    window->Minimize();
    EXPECT_EQ(window->MinimizeRequests(), 2);
    EXPECT_EQ(gfx::FindWindowPresenter(window->Id()), window->HeadlessFrames());  // still presents
}

TEST(GameWindow, HeadlessPumpAppliesOneScriptFramePerRound) {
    plat::ScriptInput& script = plat::InputScript();
    script.Reset();
    script.QueueFrame({plat::ScriptAction::Press(1)});
    script.QueueFrame({plat::ScriptAction::Release(1)});
    plat::PumpWindowSystemEvents();  // reads no input: the script's frames stay for the screens that do
    EXPECT_EQ(script.QueuedFrames(), 2U);
    EXPECT_EQ(script.Keys()[1], 0);
    plat::PumpWindowEvents();
    EXPECT_NE(script.Keys()[1], 0);
    EXPECT_EQ(script.QueuedFrames(), 1U);
    plat::PumpWindowEvents();
    EXPECT_EQ(script.Keys()[1], 0);
    plat::PumpWindowEvents();  // nothing left: nothing happens
    EXPECT_EQ(script.QueuedFrames(), 0U);
    EXPECT_FALSE(plat::QuitRequested());
    script.Reset();
}

}  // namespace
