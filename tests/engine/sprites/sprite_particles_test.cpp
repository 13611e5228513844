// Sprite particle emitters: the emission cadence and ring, the death of faded particles, the scale rates of
// free and rail kinds, the heading-turning trails, the ring size clamps, the emitter presets, and what the
// render pass draws before and after ParticleOff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylengine/sprite_pfx.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "sprite_test_support.h"
#include "sprites/sprite_pass.h"

namespace {

namespace gfx = plat::gfx;
using pyl::PylCustomParticleDef;
using sprite_test::Rec;

// A custom emitter of `total` particles on sprite 1 with an image slot that holds no texture: particles
// live and move without being drawn. They keep full alpha and scale 1 unless a test changes that.
void StartEmitter(pyl::SpritePFX& pfx, float total, float delay, PylCustomParticleDef kind = {}) {
    pfx.ParticleOnCustom(1, kind, 0.0F, 0.0F, false, 1.0F, total, delay, 9, 0, 0, 4, 4, 255.0F, 0.0F, 0.0F);
}

ENGINE_TEST(SpriteParticles, EmitsOnItsTimerIntoARingStartingAtEntryOne) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    StartEmitter(pfx, 3.0F, 50.0F);
    pyl::SpriteRecord& r = Rec(1);
    // The timer runs 50, 33.3, 16.6, -0.1: every third call emits, into entries 1, 2, 3, then 1 again.
    const std::vector<float> expected = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1};
    std::vector<float> next;
    for (std::size_t call = 0; call < expected.size(); ++call) {
        sprite_test::StepParticles(r, 16.7F);
        next.push_back(r.ParticleNext);
    }
    EXPECT_EQ(next, expected);
    EXPECT_GT(r.Particles[1].Alpha, 0.0F);
    EXPECT_GT(r.Particles[3].Alpha, 0.0F);
    EXPECT_EQ(r.Particles[4].Alpha, 0.0F);

    // Without LeaveOn the oldest entry is reused while still visible; with it, a visible entry is skipped
    // and the ring still moves on.
    for (const bool leaveOn : {false, true}) {
        StartEmitter(pfx, 1.0F, 0.0F);
        r.ParticleLeaveOn = leaveOn;
        r.X = 10.0F;
        sprite_test::StepParticles(r, 10.0F);
        r.X = 50.0F;
        sprite_test::StepParticles(r, 10.0F);
        EXPECT_EQ(r.Particles[1].X, leaveOn ? 10.0F : 50.0F) << "LeaveOn " << leaveOn;
        EXPECT_EQ(r.ParticleNext, 1.0F);
    }
}

ENGINE_TEST(SpriteParticles, ABehaviourThatSwitchesItsSpriteOffAdvancesItsParticlesOnceInThatFrame) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    StartEmitter(pfx, 2.0F, 1000.0F);
    pyl::SpriteRecord& r = Rec(1);
    pyl::ParticleEntry& p = r.Particles[1];
    p.Scale = 1.0F;
    p.Alpha = 100.0F;
    p.AlphaDir = -1.0F;
    // The engine pass steps without drawing: the particles move only through the switch-off. Leaving its
    // box in the first frame switches the mover off.
    steps.engine.Move(1, 1.0F, 0.0F, 0.0F, 0.0F, 5.0F, 5.0F, 0.0F);
    steps.Frames(1, 10.0F);
    EXPECT_EQ(r.Enabled, 0);
    EXPECT_EQ(p.Alpha, 90.0F) << "one frame of fading";
    steps.Frames(1, 10.0F);
    EXPECT_EQ(p.Alpha, 90.0F) << "an off sprite is not stepped by the engine pass";
}

ENGINE_TEST(SpriteParticles, TrailsIfMovedEmitOnlyWhenTheWholePixelPositionChanges) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    StartEmitter(pfx, 10.0F, 0.0F, PylCustomParticleDef::TrailsIfMoved);
    pyl::SpriteRecord& r = Rec(1);
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_EQ(r.ParticleNext, 0.0F) << "standing still: nothing emitted";
    EXPECT_EQ(r.ParticleTimer, 0.0F) << "and the timer stands still";
    r.X = 0.6F;
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_EQ(r.ParticleNext, 0.0F) << "less than a whole pixel";
    r.X = 1.2F;
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_EQ(r.ParticleNext, 1.0F);
}

ENGINE_TEST(SpriteParticles, FreeKindsChangeScaleAtTwiceTheRateOfRailKinds) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    pyl::SpriteRecord& r = Rec(1);
    for (std::int32_t kind = 0; kind <= 6; ++kind) {
        StartEmitter(pfx, 2.0F, 1000.0F);
        r.ParticleKind = static_cast<float>(kind);
        r.Enabled = 0;  // no emission: the two particles below are the only ones
        for (const std::size_t i : {1U, 2U}) {
            r.Particles[i].Alpha = 100.0F;
            r.Particles[i].ScaleDir = -0.001F;
        }
        r.Particles[1].Scale = 1.0F;
        r.Particles[2].Scale = 0.005F;
        sprite_test::StepParticles(r, 10.0F);
        const bool free = kind == 0 || kind == 3 || kind == 6;
        EXPECT_NEAR(r.Particles[1].Scale, free ? 0.98F : 0.99F, 1e-6F) << "kind " << kind;
        EXPECT_EQ(r.Particles[2].Scale, 0.0F) << "kind " << kind << ": the scale stops at 0";
    }
}

ENGINE_TEST(SpriteParticles, TrailsTurningWithTheSpriteLeaveBehindItAlongItsHeading) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    pyl::SpriteRecord& r = Rec(1);
    r.X = 100.0F;
    r.Y = 100.0F;
    r.Rotate = 90.0F;  // heading right
    pfx.ParticleOnCustomRotateWithTrails(1, 0.0F, 20.0F, false, 1.0F, 10.0F, 0.0F, 9, 0, 0, 4, 4, 255.0F, 0.0F, 0.0F,
                                         0.2F);
    sprite_test::StepParticles(r, 10.0F);
    // Emitted 20 pixels behind (left of) the sprite, then moved left 0.2 pixels per ms for 10 ms.
    EXPECT_NEAR(r.Particles[1].X, 78.0F, 1e-3F);
    EXPECT_NEAR(r.Particles[1].Y, 100.0F, 1e-3F);
    EXPECT_NEAR(r.Particles[1].XSpeed, -0.2F, 1e-6F);
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_NEAR(r.Particles[1].X, 76.0F, 1e-3F);
    EXPECT_NEAR(r.Particles[2].X, 78.0F, 1e-3F);

    // The rail variant: a particle on the line behind the sprite slides back MovementSpeed per ms and swings
    // with the sprite.
    pfx.ParticleOnCustomRotateWithRails(1, 0.0F, 0.0F, false, 1.0F, 10.0F, 1000.0F, 9, 0, 0, 4, 4, 255.0F, 0.0F, 0.0F,
                                        0.1F);
    r.ParticleTimer = -1.0F;  // emit on the next call
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_NEAR(r.Particles[1].X, 100.0F, 1e-3F) << "placed before it slides";
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_NEAR(r.Particles[1].X, 99.0F, 1e-3F);
    r.Rotate = 180.0F;  // now heading down: the rail lies above the sprite
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_NEAR(r.Particles[1].X, 100.0F, 1e-3F);
    EXPECT_NEAR(r.Particles[1].Y, 98.0F, 1e-3F);
    EXPECT_EQ(r.Particles[1].Rotate, 180.0F);
}

// One particle per kind, emitted at (105, 206) from a sprite at (100, 200) and stepped twice by 10 ms with
// the sprite moved 10 pixels right in between: free particles fly with their speeds, thrust and the drift;
// rail particles ride the sprite, adding the distance travelled along their rail and ignoring the drift.
ENGINE_TEST(SpriteParticles, EachKindMovesWithItsSpeedsThrustAndDrift) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    pyl::SpriteRecord& r = Rec(1);
    sprite_test::Store().ParticleDrift = {0.5F, -0.25F};
    const struct {
        PylCustomParticleDef kind;
        float x1, y1, x2, y2;
    } cases[] = {
        {PylCustomParticleDef::TrailsConstant, 113.0F, 201.5F, 122.0F, 200.0F},
        {PylCustomParticleDef::Vrails, 108.0F, 206.0F, 122.0F, 206.0F},
        {PylCustomParticleDef::Hrails, 105.0F, 204.0F, 115.0F, 205.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        r.X = 100.0F;
        r.Y = 200.0F;
        pfx.ParticleOnCustom(1, c.kind, 5.0F, 6.0F, false, 1.0F, 2.0F, 1.0e6F, 9, 0, 0, 4, 4, 255.0F, 0.0F, 0.0F, 1.0F,
                             1.0F, false, 1.0F, 0.3F, 0.01F, -0.2F, 0.03F);
        r.ParticleTimer = -1.0F;  // emit on the first call only
        const pyl::ParticleEntry& p = r.Particles[1];
        sprite_test::StepParticles(r, 10.0F);
        EXPECT_NEAR(p.X, c.x1, 1e-4F);
        EXPECT_NEAR(p.Y, c.y1, 1e-4F);
        r.X = 110.0F;
        sprite_test::StepParticles(r, 10.0F);
        EXPECT_NEAR(p.X, c.x2, 1e-4F);
        EXPECT_NEAR(p.Y, c.y2, 1e-4F);
        EXPECT_EQ(r.ParticleNext, 1.0F);
    }
}

// Random placement at scale 0.5 puts each new particle from 7 pixels before to 8 pixels after the emission
// point on each axis, in whole pixels, reaching both ends.
ENGINE_TEST(SpriteParticles, RandomPlacementCoversItsBoxExactly) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    pyl::SpriteRecord& r = Rec(1);
    r.X = 100.0F;
    r.Y = 200.0F;
    pfx.ParticleOnCustom(1, PylCustomParticleDef::TrailsConstant, 5.0F, 6.0F, false, 1.0F, 100.0F, 0.0F, 9, 0, 0, 4, 4,
                         255.0F, 0.0F, 0.0F, 1.0F, 1.0F, true, 0.5F);
    std::vector<float> offsets;
    for (int call = 0; call < 100; ++call) {
        sprite_test::StepParticles(r, 10.0F);
        const pyl::ParticleEntry& p = r.Particles[static_cast<std::size_t>(r.ParticleNext)];
        offsets.push_back(p.X - 105.0F);
        offsets.push_back(p.Y - 206.0F);
    }
    EXPECT_EQ(r.ParticleNext, 100.0F);
    for (const float offset : offsets) EXPECT_EQ(offset, std::floor(offset));
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), -7.0F);
    EXPECT_EQ(*std::max_element(offsets.begin(), offsets.end()), 8.0F);
}

ENGINE_TEST(SpriteParticles, TheRingHoldsOneToOneHundredParticles) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    const struct {
        float total;
        std::int32_t ring;
    } cases[] = {{0.0F, 1}, {-5.0F, 1}, {37.0F, 37}, {250.0F, 100}};
    for (const auto& c : cases) {
        pfx.ParticleOn(1, 1.0F, 0.0F, 0.0F, false, 1.0F, c.total, 0.0F);
        EXPECT_EQ(pfx.ParticleTotal(1), c.ring) << "ParticleOn with " << c.total;
    }
    pfx.ParticleTotal(1, 250);
    EXPECT_EQ(pfx.ParticleTotal(1), 100);
    pfx.ParticleTotal(1, 0);
    EXPECT_EQ(pfx.ParticleTotal(1), 1);
    // A ring size written straight into the record does not take the step past the entries there are.
    pyl::SpriteRecord& r = Rec(1);
    r.ParticleTotal = 1000.0F;
    r.ParticleNext = 100.0F;
    r.ParticleTimer = -1.0F;
    sprite_test::StepParticles(r, 10.0F);
    EXPECT_EQ(r.ParticleNext, 1.0F);

    // Style 0 fills the emitter but leaves it off.
    pfx.ParticleOn(1, 0.0F, 0.0F, 0.0F, false, 1.0F, 10.0F, 0.0F);
    EXPECT_EQ(r.ParticleStyle, 0.0F);
    EXPECT_EQ(r.ParticleTotal, 10.0F);
}

ENGINE_TEST(SpriteParticles, PresetsFillTheEmitterFromTheEffectsImage) {
    sprite_test::Steps steps(1);
    pyl::SpritePFX pfx;
    pfx.Texture(4);
    const float fade = 2.0F;    // AlphaFadingScale
    const float shrink = 3.0F;  // ShrinkingScale
    struct Case {
        float style;
        float x, y, w, h;
        float alphaStart, alphaDir, scaleDir, kind;
        bool randomRotate;
        float rotateDir;
        bool randomRotateDir, randomColor;
    };
    const Case cases[] = {
        {6, 155, 70, 20, 20, 100, -0.1F * fade, -0.002F * shrink, 3, true, 0, false, false},
        {11, 36, 95, 27, 18, 130, -0.1F * fade, -0.0005F * shrink, 1, false, 0, false, false},
        {18, 180, 50, 40, 41, 255, -0.1F * fade, -0.0015F * shrink, 3, true, 0.5F, true, false},
        {38, 155, 48, 18, 18, 255, -0.1F * fade, -0.0015F * shrink, 3, true, 0, false, true},
        {45, 155, 92, 20, 20, 100, -0.1F * fade, -0.002F * shrink, 0, false, 0, false, false},
        {46, 68, 70, 18, 27, 130, -0.1F * fade, -0.0005F * shrink, 4, false, 0, false, false},
    };
    for (const Case& c : cases) {
        Rec(1).ParticleAlphaStart = -7.0F;  // a stale value no preset may leave behind
        pfx.ParticleOn(1, c.style, 5.0F, 6.0F, true, 1.5F, 20.0F, 30.0F, fade, shrink, 1.0F, 1.0F, false, 1.0F, 0.0F,
                       0.0F, 0.0F, 0.0F, false, 10.0F, 20.0F, 30.4F);
        const pyl::SpriteRecord& r = Rec(1);
        SCOPED_TRACE(c.style);
        EXPECT_EQ(r.ParticleStyle, c.style);
        EXPECT_EQ(r.ParticleTexture, 4.0F);
        EXPECT_EQ((std::vector<float>{r.ParticleSrcX, r.ParticleSrcY, r.ParticleWidth, r.ParticleHeight}),
                  (std::vector<float>{c.x, c.y, c.w, c.h}));
        EXPECT_EQ(r.ParticleAlphaStart, c.alphaStart);
        EXPECT_FLOAT_EQ(r.ParticleAlphaDirection, c.alphaDir);
        EXPECT_FLOAT_EQ(r.ParticleScaleDirection, c.scaleDir);
        EXPECT_EQ(r.ParticleKind, c.kind);
        EXPECT_EQ(r.ParticleRandomRotate, c.randomRotate);
        EXPECT_EQ(r.ParticleRotateDir, c.rotateDir);
        EXPECT_EQ(r.ParticleRandomRotateStartDir, c.randomRotateDir);
        EXPECT_EQ(r.ParticleRandomColor, c.randomColor);
        EXPECT_EQ(r.ParticleXOffset, c.kind == 4 ? -5.0F : 5.0F);
        EXPECT_EQ(r.ParticleDelay, 30.0F);
        EXPECT_EQ(r.ParticleTimer, 30.0F);
        EXPECT_EQ(r.ParticleNext, 0.0F);
        EXPECT_EQ(r.Particles[20].Alpha, 0.0F);
        EXPECT_EQ(r.Particles[20].Blue, 30.0F) << "every particle takes the rounded emitter tint";
    }
}

// A headless display with an opaque white 16 x 16 texture in slot 1 and sprite 1 at (100, 100) whose own
// image slot is empty, so only its particles are drawn.
class ParticleScene {
public:
    ParticleScene() {
        EXPECT_TRUE(display.Open());
        display.engine.Scene().SetClearFlags(pyl::PylClearFlags::Target);
        const auto surface = gfx::Surface::Create(16, 16, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) surface->SetPixel(x, y, 0xFFFFFFFFU);
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "white.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "white.bmp", 0));
        sprite.Init(1);
        sprite.Activate(1, 100.0F, 100.0F, 9, 0, 0, 0, 0, 16, 16, false);
    }

    // Whether the frame drew the particle whose centre is (100, 100).
    bool FrameShowsParticle(float delta = 10.0F) {
        const std::vector<std::uint32_t> pixels = display.FramePixels([&] {
            display.Context().Timing.Delta = delta;
            sprite.Render();
        });
        return (pixels[100U * 1024U + 100U] & 0x00FFFFFFU) != 0U;
    }

    engine_test::HeadlessEngine display;
    pyl::Sprite sprite;
    pyl::SpritePFX pfx;
};

// Sprite 1 with an emitter of constant trails that draws the 16 x 16 texel image in white, additively.
pyl::SpriteRecord& StartWhiteTrails(ParticleScene& scene) {
    scene.pfx.ParticleOnCustom(1, PylCustomParticleDef::TrailsConstant, 0.0F, 0.0F, true, 1.0F, 1.0F, 1.0e6F, 1, 0, 0,
                               16, 16, 255.0F, 0.0F, 0.0F, 1.0F, 1.0F, false, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false,
                               false, 0.0F, false, false, 255.0F, 255.0F, 255.0F, 5, 2);
    return Rec(1);
}

// The record's first particle made afresh at (100, 100), scale 1, with the given alpha.
pyl::ParticleEntry& FreshParticle(pyl::SpriteRecord& r, float alpha) {
    pyl::ParticleEntry& p = r.Particles[1];
    p = pyl::ParticleEntry{};
    p.X = 100.0F;
    p.Y = 100.0F;
    p.Scale = 1.0F;
    p.Alpha = alpha;
    return p;
}

ENGINE_TEST(SpriteParticles, AParticleIsDrawnUntilItsAlphaFallsBelowZero) {
    ParticleScene scene;
    // Additive drawing of white on black shows any particle whose alpha is above 0.
    pyl::SpriteRecord& r = StartWhiteTrails(scene);
    pyl::SpriteDrawArgs& args = scene.display.Context().DrawArgs;
    const struct {
        float alpha;
        bool drawn;
    } cases[] = {{5.0F, true}, {2.0F, false}};
    for (const auto& c : cases) {
        pyl::ParticleEntry& p = FreshParticle(r, c.alpha);
        p.AlphaDir = -0.5F;  // 5 reaches exactly 0 in 10 ms; 2 falls to -3
        p.Red = p.Green = p.Blue = 255.0F;
        bool drewThisFrame = false;
        scene.display.FramePixels([&] {
            scene.display.Context().Timing.Delta = 10.0F;
            args.Translation = {-999.0F, -999.0F};
            sprite_test::StepParticles(r, 10.0F);
            drewThisFrame = args.Translation.x != -999.0F;
        });
        EXPECT_EQ(drewThisFrame, c.drawn) << "alpha " << c.alpha;
        EXPECT_EQ(p.Alpha, 0.0F);
        if (c.drawn) {
            EXPECT_EQ(args.Translation.x, 92.0F) << "centred on its position";
        }
        // Dead from now on.
        scene.display.FramePixels([&] {
            args.Translation = {-999.0F, -999.0F};
            sprite_test::StepParticles(r, 10.0F);
            EXPECT_EQ(args.Translation.x, -999.0F) << "alpha " << c.alpha;
        });
    }
}

// A particle is placed half its scaled size, rounded halves to even and halved toward zero, left of and
// above its position: here the 16 texel wide image at 13.5 and 13.7 pixels, and mirrored at -13.5 and -13.7.
ENGINE_TEST(SpriteParticles, AParticleIsPlacedByItsScaledSizeRoundedToTheNearestEven) {
    ParticleScene scene;
    pyl::SpriteRecord& r = StartWhiteTrails(scene);
    pyl::SpriteDrawArgs& args = scene.display.Context().DrawArgs;
    const struct {
        float xScale;
        float x;  // 100 less half the rounded width
    } cases[] = {{0.84375F, 93.0F}, {0.85625F, 93.0F}, {-0.84375F, 107.0F}, {-0.85625F, 107.0F}};
    for (const auto& c : cases) {
        r.ParticleXScale = c.xScale;
        r.ParticleYScale = 1.0F;
        FreshParticle(r, 255.0F);
        scene.display.FramePixels([&] {
            scene.display.Context().Timing.Delta = 10.0F;
            sprite_test::StepParticles(r, 10.0F);
        });
        EXPECT_EQ(args.Translation.x, c.x) << "x scale " << c.xScale;
        EXPECT_EQ(args.Translation.y, 92.0F) << "x scale " << c.xScale;
    }
}

ENGINE_TEST(SpriteParticles, ParticleOffStopsDrawingAtOnce) {
    ParticleScene scene;
    scene.pfx.ParticleOnCustom(1, PylCustomParticleDef::TrailsConstant, 0.0F, 0.0F, true, 1.0F, 5.0F, 0.0F, 1, 0, 0, 16,
                               16, 255.0F, 0.0F, 0.0F);
    EXPECT_TRUE(scene.FrameShowsParticle());
    EXPECT_TRUE(scene.FrameShowsParticle());
    scene.pfx.ParticleOff(1);
    EXPECT_FALSE(scene.FrameShowsParticle());
    // A sprite that is off still lets its live particles play out while its emitter is on.
    scene.pfx.ParticleOnCustom(1, PylCustomParticleDef::TrailsConstant, 0.0F, 0.0F, true, 1.0F, 5.0F, 0.0F, 1, 0, 0, 16,
                               16, 255.0F, 0.0F, 0.0F);
    EXPECT_TRUE(scene.FrameShowsParticle());
    scene.sprite.TurnOff(1, true, false);
    EXPECT_TRUE(scene.FrameShowsParticle());
}

// A 64-bit FNV-1a hash fed with the bytes of values (and with whole pixels).
class FrameHash {
public:
    template <typename T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001B3ULL;
    }
    // A pixel at a time: the frames are large.
    void AddPixels(const std::vector<std::uint32_t>& pixels) {
        for (const std::uint32_t p : pixels) hash_ = (hash_ ^ p) * 0x100000001B3ULL;
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// Thirty frames of one emitter of each kind on a 32-bit display, from a fixed seed, with a 32 x 32 texture
// of distinct texels drawn from a source rectangle at fractional coordinates, the sprite moving and turning,
// random placement, tint and turn, growing or auto-scaled particles that fade: every frame's pixels, every
// particle's fields and the last draw's arguments are hashed. The hashes were taken from the particle step
// as it stands, so any change to a particle's movement, scale, fade, tint, random draws or draw arguments
// shows.
ENGINE_TEST(SpriteParticles, FramesOfEveryKindStayBitForBitAsRecorded) {
    struct Case {
        std::int32_t kind;
        bool autoScale, randomPlacement, randomColor, randomRotate, randomRotateStartDir, additive;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, false, true, true, true, true, false, 0xDB2583B4F388D19BULL},
        {1, false, false, true, false, false, true, 0x19FCF24663BDBFD5ULL},
        {2, true, true, false, true, true, false, 0xD4A8BF7860175931ULL},
        {3, false, true, true, false, true, true, 0x6DC728D0DF505F4DULL},
        {4, false, false, true, true, false, false, 0x5CC3B76EAA47A02AULL},
        {5, true, false, false, true, true, true, 0x506CCC710B62205AULL},
        {5, false, true, true, false, false, false, 0x51898E16AEF151CFULL},
        {6, false, true, true, true, true, true, 0x4394EAFF3F82DFA2ULL},
        {6, true, false, false, false, false, false, 0x6BF82F80EB6AF34BULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " autoScale " << c.autoScale);
        engine_test::HeadlessEngine display;
        display.engine.Device().ColorBitDepth(32);
        ASSERT_TRUE(display.Open());
        display.engine.Scene().SetClearFlags(pyl::PylClearFlags::Target);
        const auto surface = gfx::Surface::Create(32, 32, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (std::uint32_t y = 0; y < 32; ++y) {
            for (std::uint32_t x = 0; x < 32; ++x) {
                surface->SetPixel(static_cast<int>(x), static_cast<int>(y),
                                  (128U + x * 4U) << 24U | (x * 8U) << 16U | (y * 8U) << 8U | ((x ^ y) * 8U));
            }
        }
        ASSERT_EQ(gfx::SaveSurfaceToFile(display.dir / "texels.bmp", gfx::kImageFileBmp, *surface), gfx::kOk);
        ASSERT_TRUE(display.engine.Texture().Load(1, "texels.bmp", 0));
        pyl::Lib().RandomizeSeed(77);
        pyl::Sprite sprite;
        pyl::SpritePFX pfx;
        sprite.Init(1);
        sprite.Activate(1, 300.0F, 300.0F, 9, 0, 0, 0, 0, 16, 16, false);
        pyl::SpriteRecord& r = Rec(1);
        r.Rotate = 30.0F;
        pfx.ParticleOnCustom(1, PylCustomParticleDef::TrailsConstant, 6.0F, -4.0F, false, 0.9F, 12.0F, 20.0F, 1, 3, 2,
                             15, 13, 250.0F, -0.35F, 0.004F, 1.3F, 0.7F, c.randomPlacement, 1.5F, 0.05F, 0.0007F,
                             -0.04F, 0.0011F, c.randomColor, c.randomRotate, 0.21F, c.randomRotateStartDir, false,
                             200.0F, 120.0F, 60.0F, 5, c.additive ? 2 : 6);
        r.ParticleKind = static_cast<float>(c.kind);
        r.ParticleSrcX = 3.5F;
        r.ParticleSrcY = 2.5F;
        r.ParticleWidth = 15.5F;
        r.ParticleHeight = 12.7F;
        r.ParticleAutoScale = c.autoScale;
        // A tint between whole values, which only entries written directly hold, shows how it is rounded.
        for (std::size_t i = 1; i <= pyl::kParticleSlots; ++i) {
            r.Particles[i].Red = 200.5F;
            r.Particles[i].Green = 120.5F + static_cast<float>(i % 4) * 0.25F;
            r.Particles[i].Blue = 61.5F;
        }
        r.Scaled = 1.1F;
        r.XScaled = 0.8F;
        r.YScaled = 1.45F;
        sprite_test::Store().ParticleDrift = {0.013F, -0.021F};
        pyl::SpriteDrawArgs& args = display.Context().DrawArgs;
        FrameHash hash;
        for (int frame = 0; frame < 30; ++frame) {
            const float delta = 16.0F + static_cast<float>(frame % 3) * 0.7F;
            r.X += frame % 4 == 0 ? 0.0F : 1.3F;
            r.Y -= 0.6F;
            r.Rotate = std::fmod(r.Rotate + 47.0F, 360.0F);
            hash.AddPixels(display.FramePixels([&] {
                display.Context().Timing.Delta = delta;
                sprite_test::StepParticles(r, delta);
            }));
            for (std::size_t i = 1; i <= pyl::kParticleSlots; ++i) {
                const pyl::ParticleEntry& p = r.Particles[i];
                for (const float v : {p.X, p.Y, p.XTravel, p.YTravel, p.XSpeed, p.YSpeed, p.Scale, p.ScaleDir, p.Rotate,
                                      p.RotateDir, p.Alpha, p.AlphaDir, p.Red, p.Green, p.Blue}) {
                    hash.Add(v);
                }
            }
            for (const float v :
                 {r.ParticleNext, r.ParticleTimer, r.ParticleXScale, r.ParticleYScale, args.Scaling.x, args.Scaling.y,
                  args.RotationCenter.x, args.RotationCenter.y, args.Translation.x, args.Translation.y}) {
                hash.Add(v);
            }
            for (const std::int32_t v :
                 {args.SrcRect.left, args.SrcRect.top, args.SrcRect.right, args.SrcRect.bottom}) {
                hash.Add(v);
            }
        }
        EXPECT_EQ(hash.Value(), c.hash);
    }
}

}  // namespace
