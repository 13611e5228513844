// Scene: the frame cycle (Begin, Render), frame timing and the frame-rate limit, clear flags, background
// colour and flash, gamma and gamma fading, the clip area and the render-state reset.
#include "pylengine/scene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/core_context.h"
#include "core/helpers.h"
#include "core/timer_table.h"
#include "pylengine/numeric.h"
#include "pylengine/text.h"
#include "pylengine/timer.h"
#include "pylplatform/system/clock.h"
#include "render/device_startup.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// StepFrameTiming applies this cap before the frame enters the history, so a 400 ms stall is
// stored as 50 and cannot drag the average far.
constexpr std::int32_t kMaxFrameTime = 50;  // ms: a stall never moves things further than this

// Runs one step of Scene::Begin; its failure is dropped so the next step still runs.
template <class Step>
void IgnoringFailure(Step&& step) {
    // Callers pass lambdas that raise through CheckGraphics or the Require functions; catching
    // everything here is what lets Scene::Begin go on to its next step without a device.
    try {
        step();
    } catch (...) {
    }
}

// Waits until the clock reaches `due`: sleeps while more than a millisecond is left and spins through the
// last one, so a frame loop does not keep a processor busy and still ends its wait on time.
void HoldUntil(std::int32_t due) {
    // The time left is read anew after each sleep, since a sleep may end early or late. With 10 ms
    // to go it asks for 9 and leaves the last one to the spin; a `due` already in the past gives a
    // negative value and skips the loop.
    for (std::int32_t left = plat::TickDiff(due, GetTickMs()); left > 1; left = plat::TickDiff(due, GetTickMs())) {
        plat::SleepMs(left - 1);
    }
    plat::SpinUntil(due);
}

// The work of Scene::SetGammaCorrection: the device's gamma ramp from the factor, recorded in the scene.
bool ApplyGammaCorrection(RenderContext& context, float gammaFactor) {
    // Returns false without a device, without full-screen gamma support or when a call raises. The
    // ramp in the scene is overwritten only after the first two checks, so a device that lacks the
    // feature leaves it unchanged.
    try {
        gfx::Device& device = RequireDevice(context.Graphics);
        if ((device.GetDeviceCaps().caps2 & gfx::kCaps2FullScreenGamma) == 0) return false;
        gfx::GammaRamp& ramp = context.Scene.GammaRamp;
        for (int i = 0; i < 256; ++i) {
            // Entry i is factor * i * 255, held to the 16-bit range before the cast. Factor 1.0
            // gives 65025 for i = 255; factor 2.0 would give 130050 there and is cut to 65535, so
            // the upper half of the ramp goes flat.
            const double value = RoundHalfEven(static_cast<double>(gammaFactor) * i * 255.0);
            const auto entry = static_cast<std::uint16_t>(value > 65535.0 ? 65535.0 : (value < 0.0 ? 0.0 : value));
            ramp.red[static_cast<std::size_t>(i)] = entry;
            ramp.green[static_cast<std::size_t>(i)] = entry;
            ramp.blue[static_cast<std::size_t>(i)] = entry;
        }
        device.SetGammaRamp(0, ramp);
        return true;
    } catch (...) {
        return false;
    }
}

// Moves the factor by one frame's share: with Delta 20 and a speed of 0.001 it goes from 0.5 to
// 0.52. Render calls this before StepFrameTiming, so Delta still belongs to the frame before.
void StepGammaFade(RenderContext& context) {
    SceneState& scene = context.Scene;
    scene.GammaCurrent = scene.GammaCurrent + context.Timing.Delta * scene.GammaSpeed;
    // The sign of the speed tells which side of the target counts as past it. Overshoot is pulled
    // back to the exact target and ends the fade; landing exactly on the target ends it one step
    // later.
    if ((scene.GammaSpeed > 0.0F && scene.GammaCurrent > scene.GammaTarget) ||
        (scene.GammaSpeed <= 0.0F && scene.GammaCurrent < scene.GammaTarget)) {
        scene.GammaCurrent = scene.GammaTarget;
        scene.GammaFading = false;
    }
    ApplyGammaCorrection(context, scene.GammaCurrent);
}

// Frame time, history, Delta and the stretch of a short frame (the frame-timing step of Render).
void StepFrameTiming(FrameTiming& timing, std::int32_t now) {
    // `now` is taken after the limiter's wait in Render, so that wait is part of this frame's
    // time.
    timing.FrameTime = plat::TickDiff(now, timing.LastFrameTick);
    timing.LastFrameTick = now;
    if (timing.FrameTime > kMaxFrameTime) timing.FrameTime = kMaxFrameTime;
    // The history is a ring over slots 1 to kFrameHistorySlots; slot 0 is not used. The range
    // check also brings an index that was out of range back to 1.
    ++timing.HistoryIndex;
    if (timing.HistoryIndex < 1 || timing.HistoryIndex > kFrameHistorySlots) timing.HistoryIndex = 1;
    timing.FrameTimeHistory[static_cast<std::size_t>(timing.HistoryIndex)] = timing.FrameTime;

    double sum = 0.0;
    for (int slot = 1; slot <= kFrameHistorySlots; ++slot)
        sum += timing.FrameTimeHistory[static_cast<std::size_t>(slot)];
    const double average = sum / kFrameHistorySlots;
    const double frameTime = timing.FrameTime;
    // Delta lies halfway between this frame and the average, which already includes this frame.
    // Average 20 and frame 16 give a wait of 4 ms and Delta 18; average 20 and frame 30 give no
    // wait and Delta 25.
    timing.Delta = ToSingle(average);
    if (average > frameTime) {
        // A frame faster than the average is held back to it; the wait counts in the next frame's time.
        HoldUntil(plat::TickAdd(GetTickMs(), Round(average - frameTime)));
        timing.Delta = ToSingle((frameTime + average) / 2.0);
    } else if (average < frameTime) {
        timing.Delta = ToSingle((average + frameTime) / 2.0);
    }
}

// The information overlay: its text, drawn after the scene has ended and before the present.
void DrawOverlay(RenderContext& context) {
    context.Scene.OverlayText = BuildOverlayText(context);
    Text().Render(10.0F, 10.0F, 400.0F, 50.0F, context.Scene.OverlayText, PylTextFormat::AlignLeft, -1, "Arial", 8);
}

}  // namespace

// ---- Engine-internal procedures --------------------------------------------------------------------------

void InitFrameTimeHistory(FrameTiming& timing, std::int32_t framesPerSecond) {
    // 60 frames per second give 16.67, stored as 17. Filling every slot makes the average start at
    // the wanted period, so StepFrameTiming paces the first frames by it and not by old values.
    const std::int32_t period = Round(1000.0 / (framesPerSecond < 1 ? 1 : framesPerSecond));
    for (int slot = 1; slot <= kFrameHistorySlots; ++slot)
        timing.FrameTimeHistory[static_cast<std::size_t>(slot)] = period;
}

// No separator is added after the number, so the service's text has to bring its own space or line
// break.
std::string BuildOverlayText(const RenderContext& context) {
    std::string text = "FPS=" + std::to_string(context.Timing.MeasuredFps);
    if (context.Services.OverlayDetails != nullptr) text += context.Services.OverlayDetails();
    return text;
}

// ---- Scene members -----------------------------------------------------------------------------------------

void Scene::ResetRenderStates() {
    ApplyDefaultRenderStates(RenderContext::Current(), CoreContext::Current().Settings);
}

// Takes effect at the next Begin, which passes the value to the device's clear as it stands.
void Scene::SetClearFlags(PylClearFlags flag) {
    RenderContext::Current().Scene.ClearFlags = static_cast<std::int32_t>(flag);
}

bool Scene::SetGammaCorrection(float gammaFactor) {
    return ApplyGammaCorrection(RenderContext::Current(), gammaFactor);
}

// Only stores the start values; Begin turns them into the background colour. It lowers them before
// it clears, so the first frame is already one step darker: speed 0.5 and Delta 20 turn 255 into
// 245.
void Scene::SetBackgroundFlash(float r, float g, float b, float speed) {
    SceneState& scene = RenderContext::Current().Scene;
    scene.BackgroundFlashOn = true;
    scene.BackgroundFlashSpeed = speed;
    scene.BackgroundFlashRed = r;
    scene.BackgroundFlashGreen = g;
    scene.BackgroundFlashBlue = b;
}

std::shared_ptr<gfx::Device> Scene::GetDirect3DDevice8() const {
    return RenderContext::Current().Graphics.Direct3DDevice8;
}

std::shared_ptr<gfx::Direct3D> Scene::GetDirect3D8() const {
    return RenderContext::Current().Graphics.Direct3D8;
}

// Every step that can raise is wrapped on its own, so a failed poll, clear or batch start does not
// keep the later steps from running. The clear comes after the flash so that it uses this frame's
// colour, and before the scene is opened.
void Scene::Begin() {
    RenderContext& context = RenderContext::Current();
    SceneState& scene = context.Scene;
    IgnoringFailure([&] {
        if (context.Services.PollInput != nullptr) context.Services.PollInput();
    });
    IgnoringFailure([] { AdvanceTimers(CoreContext::Current().Timers); });
    if (scene.BackgroundFlashOn) {
        const float fall = scene.BackgroundFlashSpeed * context.Timing.Delta;
        for (float* component : {&scene.BackgroundFlashRed, &scene.BackgroundFlashGreen, &scene.BackgroundFlashBlue}) {
            if (*component > 0.0F) {
                *component -= fall;
                // Stopping at exactly 0 is what makes the equality test below reliable.
                if (*component < 0.0F) *component = 0.0F;
            }
        }
        if (scene.BackgroundFlashRed == 0.0F && scene.BackgroundFlashGreen == 0.0F &&
            scene.BackgroundFlashBlue == 0.0F) {
            scene.BackgroundFlashOn = false;
        }
        // Also runs in the frame that ends the flash, so the colour left behind is opaque black,
        // not the one set before the flash.
        scene.BackgroundColor =
            ARGBFromSingles(255.0F, scene.BackgroundFlashRed, scene.BackgroundFlashGreen, scene.BackgroundFlashBlue);
    }
    if (scene.ClearFlags != 0) {
        IgnoringFailure([&] {
            CheckGraphics(RequireDevice(context.Graphics)
                              .Clear(static_cast<std::uint32_t>(scene.ClearFlags),
                                     static_cast<std::uint32_t>(scene.BackgroundColor), 1.0F, 0),
                          "Device.Clear");
        });
    }
    IgnoringFailure([&] { CheckGraphics(RequireDevice(context.Graphics).BeginScene(), "Device.BeginScene"); });
    IgnoringFailure([&] { CheckGraphics(RequireSpriteBatch(context.Graphics).Begin(), "SpriteBatch.Begin"); });
    // Blend states remembered from the last frame must not be taken as current once the batch has
    // been opened again; ShapeEnd and HookEnd reset the cache after Begin for the same reason.
    ResetBlendStateCache(context.BlendCache);
}

// Unlike Begin, a failed step raises here and the rest is skipped. The order matters: the cursor
// needs the open batch, and the batch must end before the scene does.
void Scene::Render() {
    RenderContext& context = RenderContext::Current();
    SceneState& scene = context.Scene;
    FrameTiming& timing = context.Timing;
    if (context.Services.DrawCursor != nullptr) context.Services.DrawCursor();
    CheckGraphics(RequireSpriteBatch(context.Graphics).End(), "SpriteBatch.End");
    gfx::Device& device = RequireDevice(context.Graphics);
    CheckGraphics(device.EndScene(), "Device.EndScene");
    if (scene.SceneInfo) DrawOverlay(context);
    if (scene.GammaFading) StepGammaFade(context);
    const gfx::Result presented = device.Present();
    // A lost device is an expected result and does not raise, so timing and the frame count below
    // still run; any other failure does.
    if (!IsDeviceLostResult(presented)) CheckGraphics(presented, "Device.Present");

    if (timing.TargetFrameRate != 0) {
        HoldUntil(timing.NextFrameDue);
        // The next due time counts from the end of this wait, not from the old due time, so a late
        // frame is not followed by a burst of short ones.
        timing.NextFrameDue = plat::TickAdd(GetTickMs(), timing.FramePeriod);
    }
    const std::int32_t now = GetTickMs();
    // The window closes after at least 1000 ms and the count is not scaled to its real length. The
    // current frame is counted below, in the new window.
    if (plat::TickDiff(now, timing.FpsWindowStart) > 999) {
        timing.FpsWindowStart = now;
        timing.MeasuredFps = timing.FrameCount;
        timing.FrameCount = 0;
        if (context.Services.CheckMusicEnd != nullptr) context.Services.CheckMusicEnd();
    }
    StepFrameTiming(timing, now);
    ++timing.FrameCount;
}

// Sets the limit, while the overload without an argument returns the measured rate. A rate of 60
// gives a period of 17 ms; a rate below 1 fills the history with 20 ms slots.
void Scene::FrameRate(std::int32_t rate) {
    FrameTiming& timing = RenderContext::Current().Timing;
    if (rate >= 1) {
        timing.TargetFrameRate = rate;
        timing.FramePeriod = Round(1000.0 / rate);
        InitFrameTimeHistory(timing, rate);
    } else {
        // The limiter keeps running with period 0: it waits at most for the frame already due.
        timing.FramePeriod = 0;
        InitFrameTimeHistory(timing, 50);
    }
}

// The count of the last full window, not the limit that was set; it is 0 until the first window
// closes.
std::int32_t Scene::FrameRate() const {
    return RenderContext::Current().Timing.MeasuredFps;
}

// `speed` is meant to be given as positive; the sign is chosen here. A fade from 1.0 to 0.2 at
// 0.001 is stored as -0.001. The start value goes to the device at once, and its result is
// ignored, so the fade still runs its course where gamma is not supported.
void Scene::SetGammaFading(float gammaStart, float gammaEnd, float speed) {
    RenderContext& context = RenderContext::Current();
    SceneState& scene = context.Scene;
    scene.GammaFading = true;
    scene.GammaCurrent = gammaStart;
    scene.GammaTarget = gammaEnd;
    scene.GammaSpeed = gammaStart <= gammaEnd ? speed : -speed;
    ApplyGammaCorrection(context, gammaStart);
}

bool Scene::IsGammaFading() const {
    return RenderContext::Current().Scene.GammaFading;
}

bool Scene::SceneInfo() const {
    return RenderContext::Current().Scene.SceneInfo;
}
void Scene::SceneInfo(bool value) {
    RenderContext::Current().Scene.SceneInfo = value;
}

void Scene::SetBackgroundColor(std::int16_t r, std::int16_t g, std::int16_t b) {
    // Keeps the low 8 bits and does not clamp: 256 becomes 0 and -1 becomes 255. A running flash
    // replaces the colour at the next Begin.
    const auto byte = [](std::int16_t component) { return static_cast<std::uint32_t>(component) & 0xFFU; };
    RenderContext::Current().Scene.BackgroundColor =
        static_cast<std::int32_t>(0xFF000000U | (byte(r) << 16U) | (byte(g) << 8U) | byte(b));
}

void Scene::SetClipArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    RenderContext& context = RenderContext::Current();
    // Recorded before the device is asked, so the scene keeps the new area even when the call
    // raises.
    context.Scene.Viewport = gfx::Viewport{x, y, width, height, 0.0F, 1.0F};
    CheckGraphics(RequireDevice(context.Graphics).SetViewport(context.Scene.Viewport), "Device.SetViewport");
}

}  // namespace pyl
