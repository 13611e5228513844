// The root object and the device: adapter profile, creation checks, presenters, textures and render
// targets, rectangle copies, state validation, scenes and clears, presenting with gamma, and the lost hook.
#include "gfx_test_support.h"

namespace {

using namespace gfxtest;

// A root handed a profile reads that one, while a default-constructed root takes the profile last
// set with SetAdapterProfile. That setting is shared by the whole process, so the test restores
// the default before it ends; otherwise later default-constructed roots would list one mode in
// place of eight.
TEST(Direct3DRoot, ReportsItsProfileAndTestsMayChangeIt) {
    Direct3D root(AdapterProfile::Default());
    EXPECT_EQ(root.GetAdapterCount(), 1);
    ASSERT_EQ(root.GetAdapterModeCount(0), 8);
    int sixteenBit = 0;
    for (int i = 0; i < 8; ++i) {
        DisplayMode mode;
        ASSERT_EQ(root.EnumAdapterModes(0, i, mode), kOk);
        sixteenBit += mode.format == kFormatR5G6B5 ? 1 : 0;
        EXPECT_TRUE(mode.format == kFormatR5G6B5 || mode.format == kFormatX8R8G8B8);
    }
    // Since each mode passed the check for one of two formats, four 16-bit modes leave exactly
    // four X8R8G8B8 ones.
    EXPECT_EQ(sixteenBit, 4);
    DisplayMode mode;
    // Valid mode indices run from 0 to 7, so 8 is the first one past the end. An adapter that does
    // not exist has zero modes, where the other calls answer with an error.
    EXPECT_EQ(root.EnumAdapterModes(0, 8, mode), kErrInvalidCall);
    EXPECT_EQ(root.GetAdapterModeCount(1), 0);
    Caps caps;
    ASSERT_EQ(root.GetDeviceCaps(0, kDevTypeHal, caps), kOk);
    EXPECT_EQ(caps.maxTextureWidth, 4096);
    EXPECT_NE(caps.caps2 & kCaps2FullScreenGamma, 0U);
    // Without hardware transform in the default capabilities, a device can be created with
    // software vertex processing only, which is what MakeDevice asks for.
    EXPECT_EQ(caps.devCaps & (kDevCapsHwTransformAndLight | kDevCapsPureDevice), 0U);

    AdapterProfile profile = AdapterProfile::Default();
    profile.description = "  Test adapter";
    profile.modes = {DisplayMode{800, 600, 75, kFormatA8R8G8B8}};
    SetAdapterProfile(profile);
    const Direct3D changed;
    AdapterIdentifier identifier;
    ASSERT_EQ(changed.GetAdapterIdentifier(0, 0, identifier), kOk);
    EXPECT_STREQ(identifier.description.data(), "  Test adapter");
    // Two leading spaces and twelve characters of name make 14, so index 14 holds the terminator:
    // the spaces are kept, not trimmed.
    EXPECT_EQ(identifier.description[14], '\0');
    EXPECT_EQ(changed.GetAdapterModeCount(0), 1);
    EXPECT_EQ(changed.GetAdapterIdentifier(1, 0, identifier), kErrInvalidCall);
    ResetAdapterProfile();
    EXPECT_EQ(Direct3D().GetAdapterModeCount(0), 8);
}

// Each case gets a fresh root and changes the capabilities of that root alone, so no case sees
// what an earlier one set.
TEST(Direct3DRoot, CreationFlagsMustMatchTheCapabilities) {
    struct Case {
        std::uint32_t devCaps;
        std::uint32_t flags;
        Result expected;
    };
    const std::uint32_t hw = kDevCapsHwTransformAndLight;
    const std::uint32_t pure = kDevCapsPureDevice;
    // Exactly one of software and hardware processing must be asked for, hardware needs its
    // capability bit, and a pure device needs both the hardware flag and its own bit. For example,
    // hw alone with the hardware and pure flags is refused, and the same flags pass once pure is
    // added to the capabilities.
    const Case cases[] = {
        {0, kCreateSoftwareVertexProcessing, kOk},
        {0, kCreateHardwareVertexProcessing, kErrInvalidCall},
        {hw, kCreateHardwareVertexProcessing, kOk},
        {hw, kCreateHardwareVertexProcessing | kCreatePureDevice, kErrInvalidCall},
        {hw | pure, kCreateHardwareVertexProcessing | kCreatePureDevice, kOk},
        {hw | pure, kCreateSoftwareVertexProcessing | kCreatePureDevice, kErrInvalidCall},
        {hw, kCreateSoftwareVertexProcessing | kCreateHardwareVertexProcessing, kErrInvalidCall},
        {hw, 0, kErrInvalidCall},
    };
    for (const Case& c : cases) {
        Direct3D root(AdapterProfile::Default());
        root.AdapterCaps().devCaps = c.devCaps;
        std::shared_ptr<Device> device;
        EXPECT_EQ(root.CreateDevice(0, kDevTypeHal, 0, c.flags, WindowedParams(64, 48, kFormatX8R8G8B8), device),
                  c.expected)
            << c.devCaps << " " << c.flags;
        // The out parameter is checked along with the result: it holds a device exactly when
        // creation succeeds.
        EXPECT_EQ(device != nullptr, c.expected == kOk);
    }
}

TEST(Direct3DRoot, FullScreenNeedsAListedModeAndWindowedTakesTheClientArea) {
    const Direct3D root(AdapterProfile::Default());
    // The windowed flag keeps its default here, so these parameters ask for full screen and must
    // match a listed mode.
    PresentParameters params;
    params.backBufferWidth = 1024;
    params.backBufferHeight = 768;
    params.backBufferFormat = kFormatR5G6B5;
    params.fullScreenPresentationInterval = kPresentIntervalOne;
    std::shared_ptr<Device> device;
    ASSERT_EQ(root.CreateDevice(0, kDevTypeHal, 0, kCreateSoftwareVertexProcessing, params, device), kOk);
    EXPECT_EQ(BackBuffer(*device).Width(), 1024);
    EXPECT_EQ(BackBuffer(*device).GetFormat(), kFormatR5G6B5);

    // Each change spoils one thing in parameters that were just accepted: the size, the format,
    // the refresh rate, or depth asked for without a depth format. The unary plus turns each
    // lambda into a plain function pointer, which gives the list the single element type it needs.
    for (const auto change : {+[](PresentParameters& p) { p.backBufferWidth = 1000; },
                              +[](PresentParameters& p) { p.backBufferFormat = kFormatR8G8B8; },
                              +[](PresentParameters& p) { p.fullScreenRefreshRateInHz = 85; },
                              +[](PresentParameters& p) { p.enableAutoDepthStencil = 1; }}) {
        PresentParameters bad = params;
        change(bad);
        EXPECT_EQ(root.CreateDevice(0, kDevTypeHal, 0, kCreateSoftwareVertexProcessing, bad, device), kErrInvalidCall);
        // On the first pass the pointer still holds the good device made above, so this also shows
        // that a failed creation clears what was there.
        EXPECT_EQ(device, nullptr);
    }
    // The parameters are the good ones again, so the refusal comes from the device type, and it
    // has an error code of its own.
    EXPECT_EQ(root.CreateDevice(0, 2, 0, kCreateSoftwareVertexProcessing, params, device), kErrNotAvailable);

    // Windowed with 0 x 0: the size of the window's client area, from the presenter registered for it.
    const auto presenter = std::make_shared<HeadlessPresenter>(320, 200);
    // Registration has to come before CreateDevice, which finds the presenter through the window
    // handle. The handle 77 is just a number used as a key.
    RegisterWindowPresenter(77, presenter);
    PresentParameters windowed = WindowedParams(0, 0, kFormatX8R8G8B8);
    windowed.enableAutoDepthStencil = 1;
    windowed.autoDepthStencilFormat = kFormatD16;
    ASSERT_EQ(root.CreateDevice(0, kDevTypeHal, 77, kCreateSoftwareVertexProcessing, windowed, device), kOk);
    // A null presenter removes the registration. It goes as soon as the device exists, so the
    // checks below show that the device holds its presenter without the registry.
    RegisterWindowPresenter(77, nullptr);
    EXPECT_EQ(device->GetPresenter(), presenter);
    EXPECT_EQ(device->GetPresentParameters().backBufferWidth, 320);
    // The presenter is attached with the resolved size, 320 x 200, and not with the 0 x 0 that was
    // asked for.
    EXPECT_EQ(presenter->AttachedParameters().backBufferHeight, 200);
    std::shared_ptr<Surface> depth;
    ASSERT_EQ(device->GetDepthStencilSurface(depth), kOk);
    EXPECT_EQ(depth->GetFormat(), kFormatD16);
    EXPECT_EQ(FindWindowPresenter(77), nullptr);
}

TEST(DeviceResources, TexturesKeepTheirExactSizeAndFormat) {
    const auto device = MakeDevice(8, 8);
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(33, 17, 1, 0, kFormatR5G6B5, kPoolManaged, texture), kOk);
    SurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(0, desc), kOk);
    EXPECT_EQ(desc.width, 33);
    EXPECT_EQ(desc.height, 17);
    EXPECT_EQ(desc.format, kFormatR5G6B5);
    EXPECT_EQ(texture->GetLevelDesc(1, desc), kErrInvalidCall);
    texture->Level0().Fill(0x00123456U);
    EXPECT_EQ(texture->Level0().Pixel(0, 0), 0xFF123456U);  // no alpha channel: reads opaque

    // 4096 is the largest width in the default capabilities, so this size passes and 4097 in the
    // next call does not.
    ASSERT_EQ(device->CreateTexture(4096, 1, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolDefault, texture), kOk);
    EXPECT_EQ(device->CreateTexture(4097, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, texture), kErrInvalidCall);
    // The pointer held the 4096-wide texture until the failed call cleared it.
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(device->CreateTexture(0, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, texture), kErrInvalidCall);
    // The size and format are fine here; it is the managed pool that rules out a render target.
    // The same usage passed above in the default pool.
    EXPECT_EQ(device->CreateTexture(8, 8, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolManaged, texture),
              kErrInvalidCall);
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, kFormatD16, kPoolManaged, texture), kErrInvalidCall);
}

TEST(DeviceResources, RenderTargetRoundTrip) {
    const auto device = MakeDevice(16, 16);
    SpriteBatch batch(device);
    ASSERT_EQ(batch.Begin(), kOk);
    SetBlend(*device, true, kBlendSrcAlpha, kBlendInvSrcAlpha);
    std::shared_ptr<Texture> target;
    // The level surface taken from this texture shares its pixels, so what is drawn through the
    // surface shows up when the texture itself is drawn further down.
    ASSERT_EQ(device->CreateTexture(6, 5, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolDefault, target), kOk);
    std::shared_ptr<Surface> back;
    std::shared_ptr<Surface> level;
    ASSERT_EQ(device->GetRenderTarget(back), kOk);
    ASSERT_EQ(target->GetSurfaceLevel(0, level), kOk);

    ASSERT_EQ(device->SetRenderTarget(level, nullptr), kOk);
    Viewport viewport;
    device->GetViewport(viewport);
    // Setting a target also sets the viewport to cover it: 6 wide here, no longer the 16 of the
    // back buffer.
    EXPECT_EQ(viewport.width, 6);
    ASSERT_EQ(device->Clear(kClearTarget, 0xFF00FF00U, 1.0F, 0), kOk);
    const auto dot = MakeTexture(*device, 1, 1, {0xFFFF0000U});
    ASSERT_EQ(DrawAt(batch, *dot, 0, 0), kOk);  // lands in the texture's top-left corner
    ASSERT_EQ(device->SetRenderTarget(back, nullptr), kOk);
    // The clear and the draw went to the texture, so the back buffer still holds its initial zero.
    EXPECT_EQ(back->Pixel(0, 0), 0U);
    EXPECT_EQ(level->Pixel(0, 0), 0xFFFF0000U);
    EXPECT_EQ(level->Pixel(5, 4), 0xFF00FF00U);

    // A 6 x 5 texture placed at (3, 4) covers x from 3 to 8 and y from 4 to 8. Pixel (8, 8) is
    // therefore its last one and (9, 9) lies just outside.
    ASSERT_EQ(DrawAt(batch, *target, 3, 4), kOk);  // and the texture drawn back onto the screen
    EXPECT_EQ(back->Pixel(3, 4), 0xFFFF0000U);
    EXPECT_EQ(back->Pixel(8, 8), 0xFF00FF00U);
    EXPECT_EQ(back->Pixel(9, 9), 0U);

    std::shared_ptr<Texture> managed;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, managed), kOk);
    // A managed texture's surface is refused as a target, and so is a null one: there is no way to
    // unset the target by passing null.
    EXPECT_EQ(device->SetRenderTarget(managed->Level0Shared(), nullptr), kErrInvalidCall);
    EXPECT_EQ(device->SetRenderTarget(nullptr, nullptr), kErrInvalidCall);
}

TEST(DeviceResources, CopyRectsIsUnscaledUnblendedAndChecked) {
    const auto device = MakeDevice(8, 8);
    const auto source = MakeTexture(*device, 4, 4, std::vector<std::uint32_t>(16, 0x10203040U));
    source->Level0().SetPixel(1, 1, 0x00AABBCCU);
    const auto dest = MakeTexture(*device, 8, 8, std::vector<std::uint32_t>(64, 0xFFFFFFFFU));
    // Right and bottom edges are exclusive. The first rectangle is 2 x 1 and takes texels (1, 1)
    // and (2, 1) to (5, 6) and (6, 6); the second takes a single texel to (7, 7). Pixel (7, 6)
    // must stay white, since it lies one past the first copy.
    const Rect rects[] = {{1, 1, 3, 2}, {0, 0, 1, 1}};
    const Point points[] = {{5, 6}, {7, 7}};
    ASSERT_EQ(device->CopyRects(source->Level0(), rects, dest->Level0(), points), kOk);
    EXPECT_EQ(dest->Level0().Row(6)[5], 0x00AABBCCU);  // alpha 0 copied, not blended
    EXPECT_EQ(dest->Level0().Row(6)[6], 0x10203040U);
    EXPECT_EQ(dest->Level0().Row(6)[7], 0xFFFFFFFFU);
    EXPECT_EQ(dest->Level0().Row(7)[7], 0x10203040U);

    // Whole surface with no rectangles; every rectangle is checked before anything is copied.
    ASSERT_EQ(device->CopyRects(source->Level0(), {}, dest->Level0(), {}), kOk);
    EXPECT_EQ(dest->Level0().Row(3)[3], 0x10203040U);
    dest->Level0().Fill(0);
    // The second rectangle ends at x = 5 on a source 4 wide. The first is valid by itself, so a
    // copy that checked as it went would leave pixels in the cleared target.
    const Rect partlyBad[] = {{0, 0, 2, 2}, {3, 3, 5, 4}};
    EXPECT_EQ(device->CopyRects(source->Level0(), partlyBad, dest->Level0(), {}), kErrInvalidCall);
    EXPECT_EQ(dest->Level0().Row(0)[0], 0U);
    const Point outside[] = {{7, 7}};
    // The 2 x 1 rectangle placed at x = 7 would end at 9 on a surface 8 wide: the destination is
    // checked as well as the source.
    EXPECT_EQ(device->CopyRects(source->Level0(), std::span(rects, 1), dest->Level0(), outside), kErrInvalidCall);
    // Sizes match here, so the differing formats cause the refusal: no conversion is done.
    const auto other = MakeTexture(*device, 4, 4, {}, kFormatR5G6B5);
    EXPECT_EQ(device->CopyRects(source->Level0(), {}, other->Level0(), {}), kErrInvalidCall);

    // Overlapping rectangles within one surface move as if copied through a buffer.
    for (int x = 0; x < 8; ++x) dest->Level0().Row(0)[x] = static_cast<std::uint32_t>(x);
    // Row 0 holds 0 to 7, and its first six pixels move right by two, giving 0 1 0 1 2 3 4 5. A
    // plain left-to-right copy in place would read pixels it had already overwritten and end with
    // 1 in pixel 7 instead of 5.
    const Rect row{0, 0, 6, 1};
    const Point shifted{2, 0};
    ASSERT_EQ(device->CopyRects(dest->Level0(), std::span(&row, 1), dest->Level0(), std::span(&shifted, 1)), kOk);
    EXPECT_EQ(dest->Level0().Row(0)[7], 5U);
    EXPECT_EQ(dest->Level0().Row(0)[2], 0U);
}

TEST(DeviceStates, DefaultsValidationAndViewport) {
    const auto device = MakeDevice(16, 8);
    std::uint32_t value = 0;
    ASSERT_EQ(device->GetRenderState(kRsCullMode, value), kOk);
    EXPECT_EQ(value, kCullCounterClockwise);
    ASSERT_EQ(device->GetTextureStageState(0, kTssColorOp, value), kOk);
    EXPECT_EQ(value, kTopModulate);
    // Values just outside the accepted ranges are refused when they are set, so drawing does not
    // have to deal with them. State numbers stop below 256 and stage numbers below 8.
    EXPECT_EQ(device->SetRenderState(kRsSrcBlend, 0), kErrInvalidCall);
    EXPECT_EQ(device->SetRenderState(kRsDestBlend, 12), kErrInvalidCall);
    EXPECT_EQ(device->SetRenderState(256, 1), kErrInvalidCall);
    EXPECT_EQ(device->SetRenderState(100, 7), kOk);  // unknown states are kept, not acted on
    EXPECT_EQ(device->SetTextureStageState(0, kTssColorOp, 13), kErrInvalidCall);
    EXPECT_EQ(device->SetTextureStageState(0, kTssColorArg1, 3), kErrInvalidCall);
    EXPECT_EQ(device->SetTextureStageState(8, kTssColorOp, kTopModulate), kErrInvalidCall);
    EXPECT_EQ(device->SetTexture(8, nullptr), kErrInvalidCall);

    // The left edge 8 plus the width 9 is 17, one past the 16-pixel target. An empty viewport is
    // refused too.
    EXPECT_EQ(device->SetViewport(Viewport{8, 0, 9, 8, 0.0F, 1.0F}), kErrInvalidCall);
    EXPECT_EQ(device->SetViewport(Viewport{0, 0, 0, 8, 0.0F, 1.0F}), kErrInvalidCall);
    ASSERT_EQ(device->SetViewport(Viewport{4, 2, 8, 4, 0.0F, 1.0F}), kOk);
    // Clear covers the whole target, whatever the viewport.
    ASSERT_EQ(device->Clear(kClearTarget | kClearZBuffer, 0xFF336699U, 1.0F, 0), kOk);
    // The viewport covers x from 4 to 11 and y from 2 to 5, so the corner pixel lies outside it
    // and still gets the clear colour.
    EXPECT_EQ(BackBuffer(*device).Pixel(0, 0), 0xFF336699U);
    EXPECT_EQ(device->Clear(8, 0, 1.0F, 0), kErrInvalidCall);

    // Scenes must pair up: ending one that was not begun, or beginning a second inside an open
    // one, is an error.
    EXPECT_EQ(device->EndScene(), kErrInvalidCall);
    ASSERT_EQ(device->BeginScene(), kOk);
    EXPECT_EQ(device->BeginScene(), kErrInvalidCall);
    ASSERT_EQ(device->EndScene(), kOk);
}

TEST(DevicePresent, GammaAppliesOnlyToThePresentedFrame) {
    const auto device = MakeDevice(4, 2);
    const auto presenter = std::make_shared<HeadlessPresenter>();
    device->SetPresenter(presenter);
    BackBuffer(*device).Fill(0xFF80C0FFU);
    ASSERT_EQ(device->Present(), kOk);
    EXPECT_EQ(presenter->FramePixel(3, 1), 0xFF80C0FFU);  // the linear ramp shows the picture unchanged

    GammaRamp half = GammaRamp::Linear();
    // Ramp entries are 16 bits wide, so half of level i is about i * 127.5. Levels 128, 192 and
    // 255 give 16320, 24480 and 32512; divided by 256 and rounded these are 64, 96 and 127, the
    // 0x40, 0x60 and 0x7F expected in the frame.
    for (std::size_t i = 0; i < 256; ++i)
        half.red[i] = half.green[i] = half.blue[i] = static_cast<std::uint16_t>(i * 255 / 2);
    device->SetGammaRamp(0, half);
    ASSERT_EQ(device->Present(), kOk);
    EXPECT_EQ(presenter->FrameCount(), 2);
    EXPECT_EQ(presenter->FramePixel(3, 1), 0xFF40607FU);  // each level halved, rounded
    // The ramp is applied on the way to the presenter, so the back buffer keeps its levels.
    // Otherwise each further Present would darken the picture again.
    EXPECT_EQ(BackBuffer(*device).Pixel(3, 1), 0xFF80C0FFU);
    GammaRamp read;
    device->GetGammaRamp(read);
    EXPECT_EQ(read.green[255], half.green[255]);
}

TEST(DevicePresent, LostHookAnswersLostThenNotResetUntilReset) {
    const auto device = MakeDevice(4, 2);
    EXPECT_EQ(device->TestCooperativeLevel(), kOk);
    // The number counts the TestCooperativeLevel calls that still answer lost. The Present and the
    // Reset in between also fail but do not use it up, so the second such call is the last to say
    // lost and the third says not reset.
    device->SimulateDeviceLoss(2);
    EXPECT_EQ(device->Present(), kErrDeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(device->Reset(device->GetPresentParameters()), kErrDeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceNotReset);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceNotReset);
    EXPECT_EQ(device->Clear(kClearTarget, 0xFFFFFFFFU, 1.0F, 0), kOk);  // other calls go on quietly
    ASSERT_EQ(device->SetRenderState(kRsAlphaBlendEnable, 1), kOk);
    // Reset succeeds now because the device has reached the not-reset state; the same call failed
    // above while it was still lost. The new size and format replace the old ones.
    ASSERT_EQ(device->Reset(WindowedParams(8, 6, kFormatR5G6B5)), kOk);
    EXPECT_EQ(device->TestCooperativeLevel(), kOk);
    EXPECT_EQ(device->Present(), kOk);
    EXPECT_EQ(BackBuffer(*device).Width(), 8);
    std::uint32_t value = 1;
    device->GetRenderState(kRsAlphaBlendEnable, value);
    EXPECT_EQ(value, 0U);  // a reset returns every state to its default

    // With a count of zero the lost phase is skipped, and the very first query says not reset.
    device->SimulateDeviceLoss(0);
    EXPECT_EQ(device->TestCooperativeLevel(), kErrDeviceNotReset);
}

// Creation and Reset take their parameters through one check: the same defaults and the same refusals,
// full-screen modes included.
TEST(DevicePresentParameters, CreationAndResetShareOneCheck) {
    const AdapterProfile profile = AdapterProfile::Default();
    // This presenter serves the direct check further down and stands for a window with a 320 x 200
    // client area.
    const HeadlessPresenter presenter(320, 200);
    PresentParameters fullScreen;
    fullScreen.backBufferWidth = 800;
    fullScreen.backBufferHeight = 600;
    fullScreen.backBufferFormat = kFormatX8R8G8B8;
    // Zero buffers is a valid request and becomes one, which each accepted case confirms below.
    fullScreen.backBufferCount = 0;
    struct Case {
        const char* name;
        void (*change)(PresentParameters&);
        Result expected;
    };
    const Case cases[] = {
        {"listed mode", [](PresentParameters&) {}, kOk},
        {"unlisted size", [](PresentParameters& p) { p.backBufferWidth = 801; }, kErrInvalidCall},
        {"unlisted refresh", [](PresentParameters& p) { p.fullScreenRefreshRateInHz = 75; }, kErrInvalidCall},
        {"too many buffers", [](PresentParameters& p) { p.backBufferCount = 4; }, kErrInvalidCall},
        {"depth without a depth format", [](PresentParameters& p) { p.enableAutoDepthStencil = 1; }, kErrInvalidCall},
        {"windowed takes the client size and desktop format",
         [](PresentParameters& p) {
             // Starting over from default parameters drops the size and format of the full-screen
             // set, so both have to come from the window and the desktop.
             p = PresentParameters{};
             p.windowed = 1;
         },
         kOk},
        {"windowed with depth",
         [](PresentParameters& p) {
             // The size stays 800 x 600 and the format stays given, so nothing is filled in from
             // the client area in this case.
             p.windowed = 1;
             p.enableAutoDepthStencil = 1;
             p.autoDepthStencilFormat = kFormatD16;
         },
         kOk},
    };
    const auto device = MakeDevice(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresentParameters params = fullScreen;
        c.change(params);
        PresentParameters effective;
        // Each case runs twice, first straight through the check and then through Reset on a
        // device made with the same default profile. Both must answer alike.
        ASSERT_EQ(EffectivePresentParameters(params, profile.modes, profile.desktop, presenter, effective), c.expected);
        EXPECT_EQ(device->Reset(params), c.expected);
        // A refused case has no effective parameters worth reading.
        if (c.expected != kOk) continue;
        EXPECT_EQ(effective.backBufferCount, 1);
        // Of the accepted cases, this picks the one that left its size open.
        if (params.windowed != 0 && params.backBufferWidth == 0) {
            EXPECT_EQ(effective.backBufferWidth, 320);
            EXPECT_EQ(effective.backBufferHeight, 200);
            EXPECT_EQ(effective.backBufferFormat, profile.desktop.format);
        }
    }
    // Reset checks full screen against the modes of the adapter the device was made on.
    AdapterProfile small = AdapterProfile::Default();
    small.modes = {DisplayMode{640, 480, 60, kFormatR5G6B5}};
    const Direct3D root(small);
    std::shared_ptr<Device> made;
    // Windowed creation needs no listed mode, so an 8 x 8 device can be made on an adapter whose
    // one mode is 640 x 480.
    ASSERT_EQ(root.CreateDevice(0, kDevTypeHal, 0, kCreateSoftwareVertexProcessing,
                                WindowedParams(8, 8, kFormatX8R8G8B8), made),
              kOk);
    // The first device accepted these same parameters. The refusal here shows that the mode list
    // travels with the device and is not taken from the default profile.
    EXPECT_EQ(made->Reset(fullScreen), kErrInvalidCall);
    fullScreen.backBufferWidth = 640;
    fullScreen.backBufferHeight = 480;
    fullScreen.backBufferFormat = kFormatR5G6B5;
    EXPECT_EQ(made->Reset(fullScreen), kOk);
    EXPECT_EQ(BackBuffer(*made).Width(), 640);
}

}  // namespace
