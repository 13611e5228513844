// Backdrops: tile placement and slot order in pixels (top-left, centred, one repeated slot, scaled and
// sheared), the checked numbers, the clamps of the setters and an empty slot drawing nothing.
#include "pylengine/back_drop.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine_thread.h"
#include "scenery_scene.h"

namespace {

using scenery_test::kBlack;
using scenery_test::SceneryScene;

constexpr int kSide = 16;

// Slot s holds a 16 x 16 texture of one colour with s in its red channel.
std::uint32_t SlotColor(std::int32_t slot) {
    return 0xFF000000U | (static_cast<std::uint32_t>(slot) * 20U << 16U) | 0x8040U;
}

class BackDropScene : public SceneryScene {
public:
    BackDropScene() {
        for (std::int32_t slot = 3; slot <= 6; ++slot) SolidTexture(slot, kSide, kSide, SlotColor(slot));
    }
    // The slot whose colour the pixel shows, 0 for black.
    std::int32_t SlotAt(int x, int y) const {
        const std::uint32_t pixel = Pixel(x, y);
        if (pixel == kBlack) return 0;
        return static_cast<std::int32_t>(scenery_test::Red(pixel) / 20U);
    }
};

ENGINE_TEST(BackDrop, TilesPlacedRowByRowInSlotOrder) {
    BackDropScene scene;
    pyl::BackDrop drop;
    drop.Configure(1, 3, 2, 2);
    drop.SetXY(1, 10.7F, 20.2F);
    EXPECT_EQ(drop.Width(1), 32);
    EXPECT_EQ(drop.Height(1), 32);
    struct Probe {
        int x;
        int y;
        std::int32_t slot;
    };
    scene.Frame([&] { drop.Render(1); });
    // Tiles from (10, 20): x 10 and 26, y 20 and 36; slots 3, 4 on top, 5, 6 below.
    for (const Probe p : {Probe{9, 20, 0}, Probe{10, 20, 3}, Probe{25, 35, 3}, Probe{26, 20, 4}, Probe{41, 35, 4},
                          Probe{42, 20, 0}, Probe{10, 36, 5}, Probe{26, 51, 6}, Probe{26, 52, 0}, Probe{10, 19, 0}}) {
        EXPECT_EQ(scene.SlotAt(p.x, p.y), p.slot) << p.x << "," << p.y;
    }
    // Centred about (100, 100) with one repeated slot: from (84, 84).
    drop.Configure(1, 3, 2, 2, 255.0F, 255.0F, 255.0F, 255.0F, 1.0F, 1.0F, 0.0F, false, 0);
    drop.SetXY(1, 100.0F, 100.0F);
    scene.Frame([&] { drop.Render(1); });
    for (const Probe p : {Probe{83, 84, 0}, Probe{84, 84, 3}, Probe{115, 115, 3}, Probe{116, 100, 0}, Probe{100, 83, 0},
                          Probe{100, 116, 0}}) {
        EXPECT_EQ(scene.SlotAt(p.x, p.y), p.slot) << p.x << "," << p.y;
    }
    // Scaled 1.5 across: tiles 24 pixels apart; skew 0.5: each tile's bottom lies 8 pixels right of its top
    // and the second row starts 8 pixels further right, so the rows join.
    drop.Configure(1, 3, 2, 2, 255.0F, 255.0F, 255.0F, 255.0F, 1.5F, 1.0F, 0.5F);
    drop.SetXY(1, 200.0F, 200.0F);
    scene.Frame([&] { drop.Render(1); });
    for (const Probe p : {Probe{200, 200, 3}, Probe{223, 200, 3}, Probe{224, 200, 4}, Probe{247, 200, 4},
                          Probe{248, 200, 0}, Probe{207, 215, 0}, Probe{208, 215, 3}, Probe{208, 216, 5},
                          Probe{231, 216, 5}, Probe{232, 216, 6}, Probe{255, 216, 6}, Probe{256, 216, 0}}) {
        EXPECT_EQ(scene.SlotAt(p.x, p.y), p.slot) << p.x << "," << p.y;
    }
    // Tiles twice as wide as high (slots 7 to 10, 32 x 16) with skew 0.5: tiles 32 apart across and 16
    // down; each row starts 16 pixels (skew x width) right of the one above, while a tile's own bottom
    // lies only 8 (skew x height) right of its top, which leaves a step between the rows.
    for (std::int32_t slot = 7; slot <= 10; ++slot) scene.SolidTexture(slot, 2 * kSide, kSide, SlotColor(slot));
    drop.Configure(1, 7, 2, 2, 255.0F, 255.0F, 255.0F, 255.0F, 1.0F, 1.0F, 0.5F);
    drop.SetXY(1, 300.0F, 300.0F);
    EXPECT_EQ(drop.Width(1), 64);
    EXPECT_EQ(drop.Height(1), 32);
    scene.Frame([&] { drop.Render(1); });
    for (const Probe p :
         {Probe{300, 300, 7}, Probe{331, 300, 7}, Probe{332, 300, 8}, Probe{363, 300, 8}, Probe{364, 300, 0},
          Probe{306, 315, 0}, Probe{309, 315, 7}, Probe{340, 315, 8}, Probe{312, 316, 0}, Probe{316, 316, 9},
          Probe{347, 316, 9}, Probe{348, 316, 10}, Probe{379, 316, 10}, Probe{380, 316, 0}, Probe{322, 331, 0},
          Probe{325, 331, 9}, Probe{325, 332, 0}}) {
        EXPECT_EQ(scene.SlotAt(p.x, p.y), p.slot) << p.x << "," << p.y;
    }
}

ENGINE_TEST(BackDrop, NumbersSettersAndEmptySlots) {
    BackDropScene scene;
    pyl::BackDrop drop;
    const pyl::BackDropRecord& record = *scene.Scenery().BackDrops.Find(2);
    // Never configured: slot 0 holds nothing, so nothing is drawn.
    scene.Frame([&] { drop.Render(2); });
    EXPECT_TRUE(scene.Blank());
    // A first slot without a texture draws nothing either.
    drop.Configure(2, 40, 3, 3);
    scene.Frame([&] { drop.Render(2); });
    EXPECT_TRUE(scene.Blank());
    // Numbers outside 1 to 64 change nothing.
    drop.Configure(0, 3, 1, 1);
    drop.Configure(65, 3, 1, 1);
    drop.X(65, 5.0F);
    EXPECT_EQ(drop.Width(0), 0);
    EXPECT_EQ(drop.X(65), 0.0F);
    // No tiles across: nothing drawn; the products are reported.
    drop.Configure(2, 3, 0, 2);
    EXPECT_EQ(drop.Width(2), 0);
    EXPECT_EQ(drop.Height(2), 32);
    scene.Frame([&] { drop.Render(2); });
    EXPECT_TRUE(scene.Blank());

    drop.Configure(2, 3, 1, 1, 127.9F);
    EXPECT_EQ(static_cast<std::uint32_t>(record.Color) >> 24U, 127U);
    drop.SetRGB(2, 300.0F, -1.0F, 64.5F);
    EXPECT_EQ(drop.GetRGB(2).Red, 255.0F);
    EXPECT_EQ(drop.GetRGB(2).Green, 0.0F);
    EXPECT_EQ(static_cast<std::uint32_t>(record.Color), 0x7FFF0040U);
    drop.Alpha(2, -3.0F);
    EXPECT_EQ(drop.Alpha(2), 0.0F);
    drop.XScaled(2, -2.0F);
    drop.YScaled(2, 0.5F);
    EXPECT_EQ(drop.XScaled(2), 0.0F);
    EXPECT_EQ(drop.YScaled(2), 0.5F);
    drop.SetRenderState(2, 2, 2);
    drop.Configure(2, 3, 1, 1, 255.0F, 255.0F, 255.0F, 255.0F, -1.0F);
    EXPECT_EQ(drop.XScaled(2), -1.0F);  // Configure stores scales as given
    EXPECT_EQ(record.SourceMode, 5);
    EXPECT_EQ(record.DestinationMode, 6);
}

}  // namespace
