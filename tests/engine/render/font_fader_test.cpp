// Font faders on a headless display: a text's life from full opacity to its end at a steady Delta, holding
// with no fade speed, the last invisible draw, the pool cycling over its oldest text, an absurd pool
// refused, the centred glyph positions, and texts of missing fonts that fade without drawing.
#include "pylengine/font_fader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine_support.h"
#include "engine_thread.h"
#include "font_fixture.h"

namespace {

using engine_test::FontScene;

// Steps the fader once inside a frame with the given Delta; answers whether the frame differs from an
// empty one, that is whether a text was drawn visibly.
struct FaderScene : FontScene {
    bool Step(float delta) {
        return Frame([&] {
                   Context().Timing.Delta = delta;
                   fader.Render();
               }) != Frame([] {});
    }
    pyl::FontFader fader;
};

ENGINE_TEST(FontFader, ATextFadesFromFullOpacityAndEnds) {
    FaderScene scene;
    scene.fader.Init();
    scene.fader.Add(1, "AB", 100, 50, 1.0F, 0.0F);  // fade speed 0.1 by default
    ASSERT_NE(scene.fader.Slot(1), nullptr);
    EXPECT_EQ(scene.fader.Slot(1)->Alpha, 255.0F);
    // At Delta 20 the alpha falls by 2 a frame: drawn first at 253, drawn in 127 frames, ended in the 128th.
    int drawn = 0;
    for (int frame = 1; frame <= 127; ++frame) {
        drawn += scene.Step(20.0F) ? 1 : 0;
        if (frame == 1) {
            EXPECT_FLOAT_EQ(scene.fader.Slot(1)->Alpha, 253.0F);
        }
    }
    EXPECT_EQ(drawn, 127);
    EXPECT_FLOAT_EQ(scene.fader.Slot(1)->Alpha, 1.0F);
    EXPECT_FALSE(scene.Step(20.0F));
    EXPECT_EQ(scene.fader.Slot(1)->Alpha, 0.0F);
    EXPECT_EQ(scene.fader.Slot(1)->Text, "AB");  // an ended slot keeps its other fields
    EXPECT_FALSE(scene.Step(20.0F));
}

ENGINE_TEST(FontFader, NoFadeSpeedHoldsAndExactZeroDrawsOnceMore) {
    FaderScene scene;
    scene.fader.Init(2);
    scene.fader.Add(1, "A", 40, 40, 1.0F, 0.5F, 0.0F);
    scene.fader.Add(1, "B", 80, 40, 1.0F, 0.01F, 1.0F);
    for (int frame = 0; frame < 50; ++frame) ASSERT_TRUE(scene.Step(1.0F));
    EXPECT_EQ(scene.fader.Slot(1)->Alpha, 255.0F);
    EXPECT_FLOAT_EQ(scene.fader.Slot(1)->Scale, 26.0F);  // grows by 0.5 a millisecond
    EXPECT_FLOAT_EQ(scene.fader.Slot(2)->Alpha, 205.0F);
    // Landing exactly on 0: the text is scaled and drawn (invisibly) once more, then no longer live.
    scene.Step(205.0F);
    EXPECT_EQ(scene.fader.Slot(2)->Alpha, 0.0F);
    EXPECT_NEAR(scene.fader.Slot(2)->Scale, 3.55F, 1e-4F);
    scene.Step(205.0F);
    EXPECT_NEAR(scene.fader.Slot(2)->Scale, 3.55F, 1e-4F);
}

ENGINE_TEST(FontFader, ThePoolCyclesOverItsOldestText) {
    FaderScene scene;
    scene.fader.Add(1, "A", 0, 0, 1, 0);  // before Init there is no pool: nothing happens
    EXPECT_EQ(scene.fader.MaxFades(), 0);
    EXPECT_EQ(scene.fader.Slot(1), nullptr);

    scene.fader.Init();
    EXPECT_EQ(scene.fader.MaxFades(), 20);
    for (int i = 1; i <= 21; ++i) scene.fader.Add(1, std::string(1, static_cast<char>('@' + i)), 0, 0, 1, 0);
    EXPECT_EQ(scene.fader.Slot(1)->Text, "U");  // the 21st replaced the first, still live
    EXPECT_EQ(scene.fader.Slot(2)->Text, "B");
    EXPECT_EQ(scene.fader.Slot(20)->Text, "T");
    EXPECT_EQ(scene.fader.Slot(21), nullptr);

    for (const int count : {0, -3}) {
        scene.fader.Init(count);
        EXPECT_EQ(scene.fader.MaxFades(), 1);
        EXPECT_EQ(scene.fader.Slot(1)->Alpha, 0.0F);  // made anew, empty
        scene.fader.Add(1, "A", 0, 0, 1, 0);
        scene.fader.Add(1, "B", 0, 0, 1, 0);
        EXPECT_EQ(scene.fader.Slot(1)->Text, "B");
    }
}

ENGINE_TEST(FontFader, AnAbsurdPoolIsRefusedAndTheOldPoolKept) {
    FaderScene scene;
    scene.fader.Init(3);
    scene.fader.Add(1, "A", 0, 0, 1, 0);
    for (const std::int32_t count : {std::numeric_limits<std::int32_t>::max(), pyl::kMaxFaderSlots + 1}) {
        SCOPED_TRACE(count);
        std::filesystem::remove(scene.display.LogPath());
        scene.fader.Init(count);
        EXPECT_EQ(scene.fader.MaxFades(), 3);
        EXPECT_EQ(scene.fader.Slot(1)->Text, "A");
        const std::vector<std::string> log = engine_test::UndatedLogLines(scene.display.LogPath());
        ASSERT_EQ(log.size(), 5U);
        EXPECT_EQ(log[1], "Error: (FontFader.Init)");
        EXPECT_EQ(log[3], "Number: 5");
        // The pool still cycles where it was.
        scene.fader.Add(1, "B", 0, 0, 1, 0);
        EXPECT_EQ(scene.fader.Slot(2)->Text, "B");
        scene.fader.Init(3);
        scene.fader.Add(1, "A", 0, 0, 1, 0);
    }
    scene.fader.Init(pyl::kMaxFaderSlots);
    EXPECT_EQ(scene.fader.MaxFades(), pyl::kMaxFaderSlots);
}

ENGINE_TEST(FontFader, GlyphsAreCentredCountingTheLastSpacing) {
    FaderScene scene;
    scene.fader.Init();
    scene.fader.Add(1, "A\tB", 100.0F, 50.0F, 2.0F, 0.0F, 0.1F, 2.0F, 255.0F, 100.0F, 10.5F);
    const auto drawn = scene.Frame([&] {
        scene.Context().Timing.Delta = 20.0F;
        scene.fader.Render();
        EXPECT_EQ(scene.Context().BlendCache.SrcBlend, 5);
        EXPECT_EQ(scene.Context().BlendCache.DestBlend, 6);
    });
    // Width (5 + 2) x 2 + (7 + 2) x 2 = 32, so x starts at 84; the top is Int(50 - 8 x 2 / 2) = 42.
    const auto expected = scene.Frame([&] {
        scene.Glyph('A', 84, 42, {2, 2}, 0xFDFF640AU);
        scene.Glyph('B', 98, 42, {2, 2}, 0xFDFF640AU);
    });
    EXPECT_EQ(drawn, expected);
}

ENGINE_TEST(FontFader, TextsOfMissingFontsFadeWithoutDrawing) {
    FaderScene scene;
    scene.fader.Init(3);
    scene.fader.Add(0, "A", 50, 50, 1, 0);
    scene.fader.Add(17, "A", 50, 50, 1, 0);
    scene.fader.Add(5, "A", 50, 50, 1, 0);  // font 5 has no texture
    EXPECT_FALSE(scene.Step(20.0F));
    for (int slot = 1; slot <= 3; ++slot) EXPECT_FLOAT_EQ(scene.fader.Slot(slot)->Alpha, 253.0F);
}

}  // namespace
