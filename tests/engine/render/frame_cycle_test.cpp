// The frame cycle on a manual clock: Delta from the frame-time history, the short-frame stretch, the
// frame-rate limit, frames per second, gamma and gamma fading, background flash, clear flags, the clip
// area, the overlay text, and a present that finds the device lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_error.h"
#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/scene.h"
#include "pylplatform/input/input_script.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::AdapterProfileScope;
using engine_test::HeadlessEngine;

// Starts the frame timing over: every history slot `slotMs`, the next frame written to slot 1, and the
// last frame ending now.
void RestartTiming(HeadlessEngine& display, std::int32_t framesPerSecond) {
    pyl::FrameTiming& timing = display.Context().Timing;
    pyl::InitFrameTimeHistory(timing, framesPerSecond);
    timing.HistoryIndex = 0;
    timing.LastFrameTick = display.clock.Now();
}

ENGINE_TEST(FrameCycle, DeltaComesFromTheHistoryAndShortFramesAreStretched) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    RestartTiming(display, 50);  // 20 ms per slot
    struct Frame {
        std::int32_t workMs;     // the program's own time in the frame
        std::int32_t frameTime;  // as measured, capped at 50
        float delta;
        std::int32_t waitMs;  // the stretch Render adds
    };
    const Frame frames[] = {
        {20, 20, 20.0F, 0},   // matches the average
        {200, 50, 36.5F, 0},  // capped: average 23, Delta between the two
        {10, 10, 16.0F, 12},  // average 22: held back 12 ms
        {0, 12, 16.6F, 9},    // the 12 ms wait is this frame's time; average 21.2, wait 9.2 -> 9
        {0, 9, 14.55F, 11},   // average 20.1
    };
    const pyl::FrameTiming& timing = display.Context().Timing;
    int number = 0;
    for (const Frame& f : frames) {
        ++number;
        display.clock.Advance(f.workMs);
        const std::int32_t before = display.clock.Now();
        display.engine.Scene().Begin();
        display.engine.Scene().Render();
        EXPECT_EQ(timing.FrameTime, f.frameTime) << "frame " << number;
        EXPECT_FLOAT_EQ(display.engine.Delta(), f.delta) << "frame " << number;
        EXPECT_EQ(display.clock.Now() - before, f.waitMs) << "frame " << number;
    }
    // The capped frame stays in the history for ten frames.
    EXPECT_EQ(timing.FrameTimeHistory[2], 50);
}

ENGINE_TEST(FrameCycle, FrameRateLimitHoldsThePeriodFromTheEndOfTheLastWait) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    const pyl::FrameTiming& timing = display.Context().Timing;
    scene.FrameRate(60);
    EXPECT_EQ(timing.FramePeriod, 17);
    EXPECT_EQ(timing.FrameTimeHistory[1], 17);
    EXPECT_EQ(timing.FrameTimeHistory[10], 17);
    display.Context().Timing.LastFrameTick = display.clock.Now() - 17;

    const std::int32_t start = display.clock.Now();
    display.Frame(0);  // nothing due yet: the period starts here
    EXPECT_EQ(display.clock.Now(), start);
    EXPECT_EQ(timing.NextFrameDue, start + 17);
    display.Frame(5);  // held until 17 ms after the previous wait ended
    EXPECT_EQ(display.clock.Now(), start + 17);
    display.Frame(30);  // late: no wait, and the next period starts from now, not from the missed due time
    EXPECT_EQ(display.clock.Now(), start + 47);
    EXPECT_EQ(timing.NextFrameDue, start + 64);

    // Switched off: one more wait up to the time already due, then none; the history is 20 ms a slot.
    scene.FrameRate(0);
    EXPECT_EQ(timing.FramePeriod, 0);
    EXPECT_EQ(timing.FrameTimeHistory[7], 20);
    display.Frame(0);
    EXPECT_EQ(timing.NextFrameDue, start + 64);
    const std::int32_t later = display.clock.Now() + 1;
    display.Frame(1);
    EXPECT_EQ(timing.NextFrameDue, later);  // the limiter's reading: it did not wait
}

ENGINE_TEST(FrameCycle, FramesPerSecondCountsCompleteWindows) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    RestartTiming(display, 25);  // 40 ms per slot: frames of 40 ms are never stretched
    pyl::FrameTiming& timing = display.Context().Timing;
    timing.FpsWindowStart = display.clock.Now();
    timing.FrameCount = 0;
    timing.MeasuredFps = 0;
    for (int frame = 1; frame <= 24; ++frame) display.Frame(40);
    EXPECT_EQ(display.engine.Scene().FrameRate(), 0);  // 960 ms: no window complete yet
    display.Frame(40);                                 // 1000 ms: the 24 frames before this one
    EXPECT_EQ(display.engine.Scene().FrameRate(), 24);
    for (int frame = 1; frame <= 25; ++frame) display.Frame(40);
    EXPECT_EQ(display.engine.Scene().FrameRate(), 25);
}

ENGINE_TEST(FrameCycle, GammaFadeStepsByDeltaAndEndsAtItsTarget) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    scene.SetGammaFading(1.0F, 0.0F, 0.25F);
    EXPECT_EQ(display.Context().Scene.GammaSpeed, -0.25F);
    struct Step {
        float gamma;
        bool fading;
        std::uint16_t entry1;  // ramp entry 1: gamma x 255, halves to even
        std::uint16_t entry255;
    };
    const Step steps[] = {
        {0.75F, true, 191, 48769}, {0.5F, true, 128, 32512},
        {0.25F, true, 64, 16256},  {0.0F, true, 0, 0},  // at the target but not past it: one more frame
        {0.0F, false, 0, 0},
    };
    int number = 0;
    for (const Step& s : steps) {
        ++number;
        display.engine.Delta(1.0F);
        scene.Begin();
        scene.Render();
        EXPECT_EQ(display.Context().Scene.GammaCurrent, s.gamma) << "frame " << number;
        EXPECT_EQ(scene.IsGammaFading(), s.fading) << "frame " << number;
        gfx::GammaRamp ramp;
        display.GraphicsDevice().GetGammaRamp(ramp);
        EXPECT_EQ(ramp.red[1], s.entry1) << "frame " << number;
        EXPECT_EQ(ramp.blue[255], s.entry255) << "frame " << number;
    }

    scene.SetGammaFading(0.0F, 1.0F, 0.5F);  // upwards
    EXPECT_EQ(display.Context().Scene.GammaSpeed, 0.5F);
    for (const float gamma : {0.5F, 1.0F, 1.0F}) {
        display.engine.Delta(1.0F);
        scene.Begin();
        scene.Render();
        EXPECT_EQ(display.Context().Scene.GammaCurrent, gamma);
    }
    EXPECT_FALSE(scene.IsGammaFading());
}

ENGINE_TEST(FrameCycle, GammaCorrectionNeedsTheFullScreenGammaCapability) {
    {
        HeadlessEngine display;
        ASSERT_TRUE(display.Open());
        EXPECT_TRUE(display.engine.Scene().SetGammaCorrection(2.0F));
        gfx::GammaRamp ramp;
        display.GraphicsDevice().GetGammaRamp(ramp);
        EXPECT_EQ(ramp.green[1], 510);
        EXPECT_EQ(ramp.green[128], 65280);
        EXPECT_EQ(ramp.green[129], 65535);  // capped
        EXPECT_TRUE(display.engine.Scene().SetGammaCorrection());
        display.GraphicsDevice().GetGammaRamp(ramp);
        EXPECT_EQ(ramp.red[255], 65025);
    }
    gfx::AdapterProfile profile = gfx::AdapterProfile::Default();
    profile.caps.caps2 = 0;
    const AdapterProfileScope scope(profile);
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    EXPECT_FALSE(scene.SetGammaCorrection(0.5F));
    gfx::GammaRamp ramp;
    display.GraphicsDevice().GetGammaRamp(ramp);
    EXPECT_EQ(ramp.red[1], 255);  // untouched: still linear
    // The fade still runs its course, without a visible effect.
    scene.SetGammaFading(1.0F, 0.0F, 1.0F);
    display.engine.Delta(2.0F);
    scene.Begin();
    scene.Render();
    EXPECT_FALSE(scene.IsGammaFading());
    EXPECT_EQ(display.Context().Scene.GammaCurrent, 0.0F);
}

ENGINE_TEST(FrameCycle, BackgroundFlashFadesToBlackAndStaysThere) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    scene.SetBackgroundColor(0, 0, 255);
    scene.SetBackgroundFlash(255.0F, 0.0F, 0.0F, 0.5F);
    // Delta 100: the red component falls 50 a frame.
    for (const std::uint32_t red : {205U, 155U, 105U, 55U, 5U, 0U, 0U}) {
        display.engine.Delta(100.0F);
        scene.Begin();
        EXPECT_EQ(display.BackBuffer().Pixel(17, 3), 0xFF000000U | (red << 16U)) << "red " << red;
        scene.Render();
    }
    EXPECT_FALSE(display.Context().Scene.BackgroundFlashOn);
    EXPECT_EQ(display.Context().Scene.BackgroundColor, static_cast<std::int32_t>(0xFF000000U));
}

ENGINE_TEST(FrameCycle, ClearFlagsZeroKeepsTheLastPicture) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Scene& scene = display.engine.Scene();
    scene.SetBackgroundColor(10, 20, 30);
    display.Frame(0);
    EXPECT_EQ(display.BackBuffer().Pixel(0, 0), 0xFF0A141EU);
    display.BackBuffer().SetPixel(5, 5, 0xFFFF0000U);
    scene.SetClearFlags(pyl::PylClearFlags::TargetNotCleared);
    display.Frame(0);
    EXPECT_EQ(display.BackBuffer().Pixel(5, 5), 0xFFFF0000U);
    scene.SetClearFlags(pyl::PylClearFlags::Target);
    display.Frame(0);
    EXPECT_EQ(display.BackBuffer().Pixel(5, 5), 0xFF0A141EU);
}

ENGINE_TEST(FrameCycle, ClipAreaReachesTheDevice) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    display.engine.Scene().SetClipArea(10, 20, 300, 200);
    gfx::Viewport viewport;
    display.GraphicsDevice().GetViewport(viewport);
    EXPECT_EQ(viewport.x, 10);
    EXPECT_EQ(viewport.y, 20);
    EXPECT_EQ(viewport.width, 300);
    EXPECT_EQ(viewport.height, 200);
    EXPECT_EQ(display.Context().Scene.Viewport.maxZ, 1.0F);
    EXPECT_THROW(display.engine.Scene().SetClipArea(1000, 0, 100, 100), pyl::EngineError);  // past the edge
}

ENGINE_TEST(FrameCycle, APresentOnALostDeviceIsNotAFailure) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    const std::int32_t frames = display.Context().Timing.FrameCount;
    display.GraphicsDevice().SimulateDeviceLoss(3);
    EXPECT_NO_THROW(display.Frame(16));
    EXPECT_EQ(display.Context().Timing.FrameCount, frames + 1);  // the frame ran to its end
}

ENGINE_TEST(FrameCycle, RenderPassesDeviceFailuresOnAndBeginIgnoresThem) {
    {
        pyl::Scene scene;  // no device: every step of Begin fails quietly
        EXPECT_NO_THROW(scene.Begin());
        EXPECT_THROW(scene.Render(), pyl::EngineError);
    }
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    display.Frame(0);
    EXPECT_THROW(display.engine.Scene().Render(), pyl::EngineError);  // the batch is not open
}

ENGINE_TEST(FrameCycle, OverlayTextOfTheFrame) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::EngineContext& context = display.Context();
    context.Timing.MeasuredFps = 60;
    pyl::SpriteStore& sprites = context.Sprites;
    sprites.SpriteTotal = 5;
    sprites.SpriteRecords.resize(6);
    for (const int on : {1, 3, 4}) sprites.SpriteRecords[static_cast<std::size_t>(on)].Enabled = 1;
    sprites.SpriteRecords[0].Enabled = 1;     // record 0 is not a sprite
    context.Input.Mouse.MaxXMovement = 1000;  // the movement below is neither limited nor held at a bound
    context.Input.Mouse.MaxYMovement = 1000;
    context.Input.Mouse.X = 0.0F;
    context.Input.Mouse.Y = 0.0F;
    plat::InputScript().MoveMouse(100, 200);
    display.engine.Scene().SceneInfo(true);
    display.Frame(0);
    EXPECT_EQ(context.Scene.OverlayText, "FPS=60 Sprites=3 Mouse=100/200 Button=0");
    plat::InputScript().PressButton(1);
    context.Input.Mouse.X = 512.5F;
    context.Input.Mouse.Y = 4.0F;
    display.Frame(0);
    EXPECT_EQ(context.Scene.OverlayText, "FPS=60 Sprites=3 Mouse=512.5/4 Button=1");
    plat::InputScript().Reset();
    display.Frame(0);  // button 1 up again

    // With a map: its camera, and the layer-1 tile under the mouse.
    pyl::MapState& map = context.Map;
    map.TileWidth = 40;
    map.TileHeight = 40;
    map.MapWidth = 3;
    map.MapHeight = 2;
    map.HowManyLayers = 1;
    map.Cells.resize(6);
    map.Cells[4].Value = 7;  // column 1, row 1
    map.TilesAcrossToDraw = 2;
    map.TilesDownToDraw = 2;
    map.ScreenX = 10;
    map.CameraX = 10.5F;
    map.CameraY = 3.25F;
    map.MapInitialised = true;
    context.Input.Mouse.X = 50.0F;  // column (10 + 50 - 10) / 40 = 1
    context.Input.Mouse.Y = 40.0F;  // row (40 + 3) / 40 = 1
    const std::string head = "FPS=60 Sprites=3 Mouse=50/40 Button=0 Map= 10/3 Tile= ";
    EXPECT_EQ(pyl::BuildOverlayText(context), head + "7");
    map.Cells[4].RemoveWhenDone = true;
    EXPECT_EQ(pyl::BuildOverlayText(context), head + "0");
    context.Input.Mouse.X = 9.0F;  // left of the draw area
    EXPECT_EQ(pyl::BuildOverlayText(context), "FPS=60 Sprites=3 Mouse=9/40 Button=0 Map= 10/3 Tile= -1");
    context.Input.Mouse.X = 90.0F;  // the right edge itself still counts
    EXPECT_EQ(pyl::BuildOverlayText(context), "FPS=60 Sprites=3 Mouse=90/40 Button=0 Map= 10/3 Tile= 0");
}

}  // namespace

namespace {

// Counts near-white pixels in the overlay's rectangle of the back buffer.
int BrightOverlayPixels(const plat::gfx::Surface& back) {
    int bright = 0;
    for (int y = 10; y < 60; ++y) {
        for (int x = 10; x < 410; ++x) {
            const std::uint32_t p = back.Pixel(x, y);
            if (((p >> 16) & 0xFFU) > 200 && ((p >> 8) & 0xFFU) > 200 && (p & 0xFFU) > 200) ++bright;
        }
    }
    return bright;
}

ENGINE_TEST(FrameCycle, OverlayIsDrawnInWhiteAtTheTopLeftOnlyWhenSwitchedOn) {
    HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    display.Frame(0);
    EXPECT_EQ(BrightOverlayPixels(display.BackBuffer()), 0);
    display.engine.Scene().SceneInfo(true);
    display.Frame(0);
    EXPECT_GT(BrightOverlayPixels(display.BackBuffer()), 20);
    // Nothing of it lands outside its rectangle: below it the frame stays the cleared background.
    const plat::gfx::Surface& back = display.BackBuffer();
    for (int x = 0; x < 420; ++x) EXPECT_EQ(back.Pixel(x, 70) & 0xFFFFFFU, back.Pixel(900, 700) & 0xFFFFFFU);
}

}  // namespace
