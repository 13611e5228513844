// Sprite particle emitters: the emission cadence and ring, the death of faded particles, the scale rates of
// free and rail kinds, the heading-turning trails, the ring size clamps, the emitter presets, and what the
// render pass draws before and after ParticleOff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

ENGINE_TEST(SpriteParticles, AParticleIsDrawnUntilItsAlphaFallsBelowZero) {
    ParticleScene scene;
    // Additive drawing of white on black shows any particle whose alpha is above 0.
    scene.pfx.ParticleOnCustom(1, PylCustomParticleDef::TrailsConstant, 0.0F, 0.0F, true, 1.0F, 1.0F, 1.0e6F, 1, 0, 0,
                               16, 16, 255.0F, 0.0F, 0.0F, 1.0F, 1.0F, false, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F, false,
                               false, 0.0F, false, false, 255.0F, 255.0F, 255.0F, 5, 2);
    pyl::SpriteRecord& r = Rec(1);
    pyl::SpriteDrawArgs& args = scene.display.Context().DrawArgs;
    const struct {
        float alpha;
        bool drawn;
    } cases[] = {{5.0F, true}, {2.0F, false}};
    for (const auto& c : cases) {
        pyl::ParticleEntry& p = r.Particles[1];
        p = pyl::ParticleEntry{};
        p.X = 100.0F;
        p.Y = 100.0F;
        p.Scale = 1.0F;
        p.Alpha = c.alpha;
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

}  // namespace
