// The graphics device start-up and release, and InitDevice around it: presentation parameters and log
// lines of each display mode, vertex processing by capability, depth buffer, default render states, and
// the failures.
#include "render/device_startup.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine_display.h"
#include "engine_support.h"
#include "engine_thread.h"
#include "pylplatform/gfx/image_load.h"
#include "pylplatform/gfx/presenter.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/window/window.h"
#include "scoped_env.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::AdapterProfileScope;
using engine_test::Dated;
using engine_test::HeadlessEngine;
using engine_test::LogLines;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsSupersetOf;
using testing_support::RunOnFreshContext;

using testing_support::ScopedEnv;

// Packs thirteen members into one tuple, so that a whole PresentParameters can be compared by a
// single EXPECT_EQ. A member left out here would go unchecked in the mode table below.
auto Fields(const gfx::PresentParameters& p) {
    return std::make_tuple(p.backBufferWidth, p.backBufferHeight, p.backBufferFormat, p.backBufferCount,
                           p.multiSampleType, p.swapEffect, p.deviceWindow, p.windowed, p.enableAutoDepthStencil,
                           p.autoDepthStencilFormat, p.flags, p.fullScreenRefreshRateInHz,
                           p.fullScreenPresentationInterval);
}

// Opens one window for the whole table and starts a new engine in it for each row. The parameters
// the engine recorded are compared with the row, then the size the device really took.
TEST(DeviceStartup, PresentationParametersAndLogLineOfEachMode) {
    // 800 x 600 differs from the 1024 x 768 screen size, so the checks can tell a back buffer
    // sized by the window from one sized by the screen settings.
    const std::unique_ptr<plat::GameWindow> window = plat::GameWindow::Open("startup test", 800, 600);
    ASSERT_TRUE(window->IsHeadless());
    const auto id = static_cast<std::int32_t>(window->Id());
    struct Case {
        const char* name;
        bool windowed;
        bool vsync;
        std::int32_t depth;
        bool triple;
        std::int32_t refresh;
        const char* line;
        // Values stand in the order of the members of PresentParameters, which is also the order
        // Fields lists them in. The seventh is the window id and the eighth the windowed flag.
        gfx::PresentParameters params;
    };
    // The device settings take the id as a signed number, the presentation parameters hold it
    // unsigned. Both come from the same window.
    const auto id32 = static_cast<std::uint32_t>(id);
    // Each full-screen row shows what one setting does: a depth of 16 gives format 23 and 32 gives
    // 22, triple buffering raises the back buffer count from 1 to 2, and vsync turns the last
    // value from 0x80000000 to 1. The refresh rate is passed on as it is, 0 or 60.
    const Case cases[] = {
        {"full screen, vsync",
         false,
         true,
         16,
         false,
         0,
         "Initializing Screen: 1024x768 16 bit color depth",
         {1024, 768, 23, 1, 0, 2, id32, 0, 0, 0, 0, 0, 1}},
        {"full screen, no vsync",
         false,
         false,
         16,
         false,
         0,
         "Initializing Screen: 1024x768 16 bit color depth",
         {1024, 768, 23, 1, 0, 2, id32, 0, 0, 0, 0, 0, 0x80000000U}},
        {"full screen 32-bit, triple, 60 Hz",
         false,
         true,
         32,
         true,
         60,
         "Initializing Screen: 1024x768 32 bit color depth",
         {1024, 768, 22, 2, 0, 2, id32, 0, 0, 0, 0, 60, 1}},
        // Windowed ignores depth, refresh rate, buffering and vsync: desktop format, the window's client size.
        {"windowed",
         true,
         true,
         32,
         true,
         60,
         "Initializing Windowed Mode: 1024x768",
         {0, 0, 22, 1, 0, 2, id32, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The engine and its settings are new for each row, while the window outlives them all.
        // That is why the frame count after the loop is a sum over the rows.
        RunOnFreshContext([&] {
            HeadlessEngine display;
            pyl::Device& device = display.engine.Device();
            // The settings must be in place before Open, which builds the presentation parameters
            // from them and creates the device.
            device.Windowed(c.windowed);
            device.FullScreenVsync(c.vsync);
            device.ColorBitDepth(c.depth);
            device.TripleBufferedGraphics(c.triple);
            device.RefreshRate(c.refresh);
            device.FormhWnd(id);
            device.TargethWnd(id);
            // A failed ASSERT leaves only this lambda, so the remaining rows still run. The frame
            // total after the loop then comes out short as well.
            ASSERT_TRUE(display.Open()) << c.name;
            // These are the parameters as the engine asked for them. In the windowed row the width
            // and height are 0 here, and only the device's own copy, read below, holds 800 x 600.
            EXPECT_EQ(Fields(display.Context().Graphics.PresentParams), Fields(c.params)) << c.name;
            // Start-up writes other lines too, so the two expected ones may stand anywhere in the
            // log and in either order.
            EXPECT_THAT(LogLines(display.LogPath()),
                        IsSupersetOf({Dated("Adapter #1 : Pylarn software rasterizer"), Dated(c.line)}))
                << c.name;
            const gfx::PresentParameters& effective = display.GraphicsDevice().GetPresentParameters();
            EXPECT_EQ(effective.backBufferWidth, c.windowed ? 800 : 1024) << c.name;
            EXPECT_EQ(effective.backBufferHeight, c.windowed ? 600 : 768) << c.name;
            // The device presents into the window it was made for.
            EXPECT_EQ(window->HeadlessFrames()->AttachedParameters().windowed, c.windowed ? 1 : 0) << c.name;
        });
    }
    // The window adds up the frames of all four engines: 4 rows of 25 start-up frames make 100. A
    // row added to the table changes the factor 4.
    EXPECT_EQ(window->HeadlessFrames()->FrameCount(), 4 * 25);  // every start-up frame reached the window
}

// A windowed display of 800 x 450 started for device window `window`: its back buffer and screenshot.
void CheckWindowedStartWithoutAWindow(const char* name, std::int32_t window) {
    // The engine lives only inside this function, so it is gone when the caller goes on to clean
    // up its thread. A failed ASSERT also returns just from here and does not skip that clean-up.
    HeadlessEngine display;
    pyl::Device& device = display.engine.Device();
    device.Windowed(true);
    device.ScreenWidth(800);
    device.ScreenHeight(450);
    // Both handles get the same value, as in the mode test; here it names no window that could
    // supply a client size.
    device.FormhWnd(window);
    device.TargethWnd(window);
    ASSERT_TRUE(display.Open()) << name;
    // The recorded parameters still ask for the window's client area.
    EXPECT_EQ(display.Context().Graphics.PresentParams.backBufferWidth, 0) << name;
    EXPECT_EQ(display.Context().Graphics.PresentParams.backBufferHeight, 0) << name;
    // With no client area to measure, the zeros above are resolved to ScreenWidth and
    // ScreenHeight, so 0 x 0 becomes 800 x 450.
    EXPECT_EQ(display.BackBuffer().Width(), 800) << name;
    EXPECT_EQ(display.BackBuffer().Height(), 450) << name;

    // The screenshot is written to the engine's own folder and read back, so the size compared is
    // the one stored in the file and not one remembered in memory.
    const std::string shot = display.dir / "shot.bmp";
    ASSERT_TRUE(display.engine.Scene().SaveScreenShot(shot)) << name;
    gfx::Image image;
    ASSERT_EQ(gfx::LoadImageFile(shot, image), gfx::kOk) << name;
    EXPECT_EQ(image.width, 800) << name;
    EXPECT_EQ(image.height, 450) << name;
}

// A windowed display with no window to present into, in a run that asked to be headless or in one that
// found no display, draws at the size the program asked for, and its screenshot covers that size.
TEST(DeviceStartup, AWindowedStartWithoutAWindowHasTheAskedSize) {
    struct Case {
        const char* name;
        const char* headless;     // PYL_HEADLESS
        const char* videoDriver;  // SDL_VIDEODRIVER
        std::int32_t window;      // the device window: none, or an id no window has
    };
    // The last row passes an id that is not 0 but belongs to no window. Checking for 0 alone would
    // not be enough to find that there is nothing to present into.
    const Case cases[] = {
        {"headless asked", "1", nullptr, 0},
        {"no display", nullptr, "dummy", 0},
        {"no display, a closed window", nullptr, "dummy", 0x7FFF0000},
    };
    for (const Case& c : cases) {
        // The three variables are set outside the lambda, so they hold from before the engine is
        // built until after it is destroyed. They go out of scope at the end of each row, before
        // the next row sets its own.
        const ScopedEnv headless("PYL_HEADLESS", c.headless);
        const ScopedEnv videoDriver("SDL_VIDEODRIVER", c.videoDriver);
        const ScopedEnv audioDriver("SDL_AUDIODRIVER", "dummy");
        RunOnFreshContext([&] {
            CheckWindowedStartWithoutAWindow(c.name, c.window);
            // SDL keeps an error text for each thread that met an error (here, while looking for a display
            // and an audio output) and frees it only for threads of its own: this thread's goes with it.
            SDL_TLSCleanup();
        });
    }
}

// Varies only the device capabilities of the adapter and reads the chosen kind of vertex
// processing from two sources: whether the device could be created at all, and which D3DCREATE_
// lines the log holds.
TEST(DeviceStartup, VertexProcessingFollowsTheCapabilities) {
    const char* const kHardware = "D3DCREATE_HARDWARE_VERTEXPROCESSING: Enabled";
    const char* const kPure = "D3DCREATE_PUREDevice: Enabled";
    struct Case {
        std::uint32_t devCaps;
        // The expected lines in log order, without their time stamp. An empty list means that no
        // D3DCREATE_ line may appear.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {}},                                                                           // software: 0x20
        {gfx::kDevCapsHwTransformAndLight, {kHardware}},                                   // hardware: 0x40
        {gfx::kDevCapsHwTransformAndLight | gfx::kDevCapsPureDevice, {kHardware, kPure}},  // pure: 0x50
        {gfx::kDevCapsPureDevice, {}},  // a pure device needs hardware processing
    };
    for (const Case& c : cases) {
        // Everything but devCaps stays at the default profile, so a difference between the rows
        // can only come from the capabilities.
        gfx::AdapterProfile profile = gfx::AdapterProfile::Default();
        profile.caps.devCaps = c.devCaps;
        // The profile has to be in force before Open looks at the adapter, and it lasts until the
        // end of this row.
        const AdapterProfileScope scope(profile);
        RunOnFreshContext([&] {
            HeadlessEngine display;
            // The root refuses creation flags that the capabilities do not allow, so success shows the
            // flags fit.
            ASSERT_TRUE(display.Open()) << "caps " << c.devCaps;
            std::vector<std::string> seen;
            for (const std::string& line : LogLines(display.LogPath())) {
                // The first 20 characters stand before the message and are cut off, so that the
                // rest can be compared with the plain texts kHardware and kPure.
                if (line.find("D3DCREATE_") != std::string::npos) seen.push_back(line.substr(20));
            }
            // Count and order both matter: the pure row needs the hardware line first and the pure
            // line second, and the rows for 0 and for a pure device alone need none.
            EXPECT_THAT(seen, ElementsAreArray(c.lines)) << "caps " << c.devCaps;
        });
    }
}

ENGINE_TEST(DeviceStartup, DepthBufferDecidesTheClearFlags) {
    for (const bool depth : {true, false}) {
        HeadlessEngine display;
        display.engine.Device().EnableDepthStencil(depth);
        // Neither 7 nor 0x12345678 is a value expected after start-up, so the checks below pass
        // only if Open wrote both fields.
        display.Context().Scene.ClearFlags = 7;
        display.Context().Scene.BackgroundColor = 0x12345678;
        ASSERT_TRUE(display.Open());
        const gfx::PresentParameters& params = display.Context().Graphics.PresentParams;
        EXPECT_EQ(params.enableAutoDepthStencil, depth ? 1 : 0);
        // The format is set only together with the enable flag: 80 with a depth buffer, 0 without
        // one.
        EXPECT_EQ(params.autoDepthStencilFormat, depth ? 80 : 0);
        // The clear flags follow the depth buffer: 3 with one, 1 without. The old 7 does not
        // survive in either case.
        EXPECT_EQ(display.Context().Scene.ClearFlags, depth ? 3 : 1);
        EXPECT_EQ(display.Context().Scene.BackgroundColor, 0);
    }
}

ENGINE_TEST(DeviceStartup, DefaultRenderStatesAndTheirBypass) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    gfx::Device& device = display.GraphicsDevice();
    // Reports a failed read and then returns the 0 that value started with, so the caller's
    // comparison still has a defined number to work on.
    const auto renderState = [&](gfx::RenderState state) {
        std::uint32_t value = 0;
        EXPECT_EQ(device.GetRenderState(state, value), gfx::kOk);
        return value;
    };
    // Does the same for texture stage 0, the only stage this test looks at.
    const auto stageState = [&](gfx::StageState state) {
        std::uint32_t value = 0;
        EXPECT_EQ(device.GetTextureStageState(0, state, value), gfx::kOk);
        return value;
    };
    EXPECT_EQ(renderState(27), 1U);
    EXPECT_EQ(renderState(19), 5U);
    EXPECT_EQ(renderState(20), 6U);
    EXPECT_EQ(renderState(22), 1U);
    // Each pair is a stage state and the value it must have after start-up. State 16, expected to
    // be 2, is the one changed further down.
    const std::pair<gfx::StageState, std::uint32_t> stages[] = {{2, 2}, {3, 0}, {5, 2},  {6, 0},
                                                                {1, 4}, {4, 2}, {16, 2}, {17, 2}};
    for (const auto& [state, value] : stages) EXPECT_EQ(stageState(state), value) << "stage state " << state;

    // With the bypass the device keeps what the program set; the blend cache is reset either way.
    ASSERT_EQ(device.SetRenderState(19, 2), gfx::kOk);
    ASSERT_EQ(device.SetTextureStageState(0, 16, 1), gfx::kOk);
    // The cache is given values other than -1, so that finding -1 afterwards proves the reset
    // cleared it.
    display.Context().BlendCache = {2, 1};
    display.engine.BypassRenderStateReset(true);
    display.engine.Scene().ResetRenderStates();
    EXPECT_EQ(renderState(19), 2U);
    EXPECT_EQ(stageState(16), 1U);
    EXPECT_EQ(display.Context().BlendCache.SrcBlend, -1);
    EXPECT_EQ(display.Context().BlendCache.DestBlend, -1);
    // The same call without the bypass now writes the defaults: render state 19 goes from 2 back
    // to 5 and stage state 16 from 1 back to 2.
    display.engine.BypassRenderStateReset(false);
    display.engine.Scene().ResetRenderStates();
    EXPECT_EQ(renderState(19), 5U);
    EXPECT_EQ(stageState(16), 2U);
}

// Covers a failure that a start-up step logs itself and hands back as a result. The log then holds
// two blocks, a detailed one from init_Device and an empty one from InitDevice.
ENGINE_TEST(DeviceStartup, InitDeviceFailsCleanlyWhenTheDeviceCannotBeMade) {
    HeadlessEngine display;
    display.engine.Device().ScreenWidth(1000);  // no such full-screen mode
    display.engine.Device().ScreenHeight(700);
    EXPECT_FALSE(display.Open());
    std::vector<std::string> lines = LogLines(display.LogPath());
    // The last 11 lines are the 5 of the init_Device block, the line "Device Init Failed" and the
    // 5 of the InitDevice block. The size check keeps the iterator arithmetic below within the
    // vector.
    ASSERT_GE(lines.size(), 11U);
    lines.erase(lines.begin(), lines.end() - 11);
    // Dated takes a pattern, hence the escaped parentheses and full stops. The InitDevice block
    // has no source, the number 0 and no description, because the details were already spent on
    // the block before it.
    EXPECT_THAT(lines, ElementsAre("--------------------------------------", Dated("Error: \\(init_Device\\)"),
                                   Dated("Source: Direct3D\\.CreateDevice"), Dated("Number: -2005530516"),
                                   Dated("Description: Invalid call\\."), Dated("Device Init Failed"),
                                   "--------------------------------------", Dated("Error: \\(InitDevice\\)"),
                                   Dated("Source: "), Dated("Number: 0"), Dated("Description: ")));
    // The root made before the failing step stays until released.
    EXPECT_NE(display.Context().Graphics.Direct3D8, nullptr);
    EXPECT_EQ(display.Context().Graphics.Direct3DDevice8, nullptr);
    // The release also has to work with a root and no device, which is the state a failed start
    // leaves behind.
    pyl::ReleaseDirect3D(display.Context().Graphics);
    EXPECT_EQ(display.Context().Graphics.Direct3D8, nullptr);
    // Terminate still runs to its two closing log lines although the graphics objects are already
    // gone.
    display.engine.Terminate();
    lines = LogLines(display.LogPath());
    EXPECT_THAT(std::vector<std::string>(lines.end() - 2, lines.end()),
                ElementsAre(Dated("Terminating Pylarn Engine Session"), Dated("Session: End")));
}

ENGINE_TEST(DeviceStartup, InitDeviceReportsARaisedFailureWithItsDetails) {
    HeadlessEngine display;
    // This fails earlier than a bad screen size does, while the adapter is being identified. The
    // failure reaches InitDevice with its source, number and description, so its own block carries
    // them and no init_Device block stands between.
    display.engine.Device().Adapter(2);  // the platform has one adapter
    EXPECT_FALSE(display.Open());
    std::vector<std::string> lines = LogLines(display.LogPath());
    ASSERT_GE(lines.size(), 5U);
    lines.erase(lines.begin(), lines.end() - 5);
    EXPECT_THAT(lines, ElementsAre("--------------------------------------", Dated("Error: \\(InitDevice\\)"),
                                   Dated("Source: Direct3D\\.GetAdapterIdentifier"), Dated("Number: -2005530516"),
                                   Dated("Description: Invalid call\\.")));
}

ENGINE_TEST(DeviceStartup, InitDeviceFailsWhenTheInputDevicesCannotBeMade) {
    HeadlessEngine display;
    // The scripted failure is set after the engine is built and before Open, so it meets the
    // creation of the input devices during start-up.
    plat::InputScript().Fail(plat::kSysInput, plat::InputOp::Create, plat::kInputErrGeneric);
    const bool opened = display.Open();
    // The script is reached through a function and keeps its state between calls. It is reset
    // before the first check, since a failed ASSERT would leave the test with the failure still
    // set.
    plat::InputScript().Reset();
    EXPECT_FALSE(opened);
    std::vector<std::string> lines = LogLines(display.LogPath());
    ASSERT_GE(lines.size(), 6U);
    // One line names the step that failed and five form the InitDevice block, whose details are
    // empty as with a device that cannot be made.
    lines.erase(lines.begin(), lines.end() - 6);
    EXPECT_THAT(lines, ElementsAre(Dated("Direct Input Init Failed"), "--------------------------------------",
                                   Dated("Error: \\(InitDevice\\)"), Dated("Source: "), Dated("Number: 0"),
                                   Dated("Description: ")));
}

ENGINE_TEST(DeviceStartup, InitDeviceLeavesTheSessionReadyWithTheOverlayOff) {
    HeadlessEngine display;
    // The overlay is switched on and Delta set to 7 so that start-up has something to overwrite;
    // the checks expect the overlay off and a Delta of 25.
    display.engine.Scene().SceneInfo(true);
    display.engine.Delta(7.0F);
    // Taken just before Open, so the difference below covers the start-up frames alone: 25 frames
    // of 25 ms are at least 625 ms.
    const std::int32_t start = display.clock.Now();
    ASSERT_TRUE(display.Open());
    pyl::EngineContext& context = display.Context();

    EXPECT_FALSE(display.engine.Scene().SceneInfo());
    // 25 start-up frames of at least 25 ms each, all presented; Delta is what they measured.
    EXPECT_GE(display.clock.Now() - start, 25 * 25);
    // The frame count exists only on the headless presenter. The cast gives null for any other
    // kind, and the ASSERT stops before that null is used.
    const auto presenter = std::dynamic_pointer_cast<gfx::HeadlessPresenter>(display.GraphicsDevice().GetPresenter());
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->FrameCount(), 25);
    EXPECT_EQ(display.engine.Delta(), 25.0F);
    EXPECT_EQ(context.Timing.FrameTime, 25);

    // As a signed 32-bit number, -1 is 0xFFFFFFFF: every bit of the colour is set.
    EXPECT_EQ(context.OpaqueWhite, -1);
    EXPECT_EQ(context.Math.Pi, 3.14159274F);
    EXPECT_EQ(context.Math.TwoPi, 6.28318548F);
    EXPECT_EQ(context.Math.Radian(90), context.Math.RadianTable[90]);
    // Without this check, a table that was never filled could pass the comparison above with 0 on
    // both sides.
    EXPECT_NE(context.Math.RadianTable[90], 0.0F);
    for (int r = 0; r < 4; ++r) {
        // Only the last diagonal element is 1 and the other fifteen are 0, so this is not an
        // identity matrix.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(context.Skew.M[r][c], r == 3 && c == 3 ? 1.0F : 0.0F);
    }
    EXPECT_EQ(context.Timers.TimerCount, 0);
    EXPECT_EQ(context.Timing.TargetFrameRate, 0);
    // Compares addresses: the saved back buffer must be the very surface the device draws to, not
    // another of equal size.
    EXPECT_EQ(context.Graphics.SavedBackBuffer.get(), &display.BackBuffer());
    EXPECT_EQ(context.Sprites.SortCursor, 1);
    EXPECT_EQ(context.Input.Mouse.XMin, 0.0F);
    // The mouse range ends at the last pixel, so a screen of 1024 x 768 gives 1023 and 767.
    EXPECT_EQ(context.Input.Mouse.XMax, 1023.0F);
    EXPECT_EQ(context.Input.Mouse.YMin, 0.0F);
    EXPECT_EQ(context.Input.Mouse.YMax, 767.0F);
    EXPECT_NE(context.Input.Keyboard.Device, nullptr);
    EXPECT_THAT(LogLines(display.LogPath()),
                IsSupersetOf({Dated("Initializing Direct Sound"), Dated("Initializing Direct Music"),
                              Dated("Initializing Direct Input")}));
}

ENGINE_TEST(DeviceStartup, TerminateReleasesTheDeviceAndLogsItsLines) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    // A weak pointer watches the device without keeping it alive. It must be taken before
    // Terminate, which empties the shared pointer it is made from.
    const std::weak_ptr<gfx::Device> device = display.Context().Graphics.Direct3DDevice8;
    display.engine.Terminate();
    // The context outlives Terminate, so its members can still be read to see that each one was
    // let go.
    const pyl::GraphicsObjects& graphics = display.Context().Graphics;
    EXPECT_EQ(graphics.Direct3D8, nullptr);
    EXPECT_EQ(graphics.SpriteBatch, nullptr);
    EXPECT_EQ(graphics.SavedBackBuffer, nullptr);
    EXPECT_EQ(display.Context().Input.Mouse.Device, nullptr);
    EXPECT_EQ(display.Context().Input.Keyboard.Device, nullptr);
    EXPECT_TRUE(device.expired());  // nothing else keeps the device alive
    const std::vector<std::string> lines = LogLines(display.LogPath());
    EXPECT_THAT(std::vector<std::string>(lines.end() - 2, lines.end()),
                ElementsAre(Dated("Terminating Pylarn Engine Session"), Dated("Session: End")));
}

ENGINE_TEST(DeviceStartup, MouseSettingsOutliveADeviceLossButNotTheSession) {
    {
        HeadlessEngine display;
        ASSERT_TRUE(display.Open());
        pyl::Mouse& mouse = display.engine.Mouse();
        // None of these values is a default (1 for the speed, 32 for both movements, 0 for the
        // position), so the restore and the new session can each be told apart below.
        mouse.Speed(3.0F);
        mouse.SetMaxMovement(5, 6);
        mouse.X(50.0F);
        mouse.Y(60.0F);
        // The restore after a lost display starts the input devices again and keeps the program's settings.
        display.GraphicsDevice().SimulateDeviceLoss(1);
        EXPECT_FALSE(display.engine.Scene().Lost());
        // The settings are read only once the reset has succeeded; before that the checks would
        // say nothing about the restarted input devices.
        ASSERT_TRUE(display.engine.Scene().IsDeviceReset());
        EXPECT_EQ(mouse.Speed(), 3.0F);
        EXPECT_EQ(display.Context().Input.Mouse.MaxXMovement, 5);
        EXPECT_EQ(display.Context().Input.Mouse.MaxYMovement, 6);
        EXPECT_EQ(mouse.X(), 50.0F);
        EXPECT_EQ(mouse.Y(), 60.0F);
    }  // Terminate ends the session

    // A new engine on the same thread starts from the defaults.
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    EXPECT_EQ(display.engine.Mouse().Speed(), 1.0F);
    EXPECT_EQ(display.Context().Input.Mouse.MaxXMovement, 32);
    EXPECT_EQ(display.Context().Input.Mouse.MaxYMovement, 32);
    EXPECT_EQ(display.engine.Mouse().X(), 0.0F);
    EXPECT_EQ(display.engine.Mouse().Y(), 0.0F);
    // The range is worked out again from the new session's screen width, 1024 - 1.
    EXPECT_EQ(display.Context().Input.Mouse.XMax, 1023.0F);
}

}  // namespace
