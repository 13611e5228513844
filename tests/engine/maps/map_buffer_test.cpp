// Map buffers: copying a layer into a buffer and restoring it, refused buffer numbers, and single values.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine_thread.h"
#include "map_test_support.h"

namespace {

using map_test::State;

ENGINE_TEST(MapBuffer, CopyAndRestoreALayerResettingItsCells) {
    pyl::Map map;
    map_test::InitSectorMap(map, 2, 2);
    for (std::int32_t y = 0; y < 19; ++y) {
        for (std::int32_t x = 0; x < 25; ++x) map.PutAtXY(x, y, (x + y) % 7, 255, 0, 2);
    }
    pyl::MapTile& vanishing = *State().Cell(2, 3, 3);
    vanishing.RemoveWhenDone = true;  // the buffer keeps its stored number, not the 0 lookups read
    ASSERT_TRUE(map.MapToBuffer(2, 2));
    EXPECT_EQ(map.Buffer(2, 3, 3), 6.0F);
    EXPECT_EQ(map.GetAtXY(3, 3, 2), 0.0F);

    // Change the layer: new tiles, effects, identifiers, a vanishing mark.
    map.PutAtXY(0, 0, 5, 80, 90, 2);
    pyl::MapTile& changed = *State().Cell(2, 1, 0);
    changed.Scaled = 0.5F;
    changed.ScaleEffect.On = changed.AlphaEffect.On = changed.RotateEffect.On = changed.AnimEffect.On =
        changed.IsShaking = true;
    changed.RemoveWhenDone = true;
    changed.ID1 = 4;
    changed.ID2 = 8;
    changed.AlphaEffect.Dir = -0.5F;  // effect parameters other than the switches are left alone

    ASSERT_TRUE(map.BufferToMap(2, 2));
    for (std::int32_t y = 0; y < 19; ++y) {
        for (std::int32_t x = 0; x < 25; ++x) {
            const pyl::MapTile& cell = *State().Cell(2, x, y);
            EXPECT_EQ(cell.Value, (x + y) % 7);
            EXPECT_EQ(cell.Alpha, 255.0F);
            EXPECT_EQ(cell.Rotate, 0.0F);
            EXPECT_EQ(cell.Scaled, 1.0F);
            EXPECT_FALSE(cell.ScaleEffect.On || cell.AlphaEffect.On || cell.RotateEffect.On || cell.AnimEffect.On ||
                         cell.IsShaking || cell.RemoveWhenDone);
            EXPECT_EQ(cell.ID1, 0);
            EXPECT_EQ(cell.ID2, 0);
        }
    }
    EXPECT_EQ(State().Cell(2, 1, 0)->AlphaEffect.Dir, -0.5F);
    // Layer 1 and buffer 1 were not involved.
    EXPECT_EQ(map.Value(1, 1, 1), 0.0F);
    EXPECT_EQ(map.Buffer(1, 1, 1), 0.0F);
}

ENGINE_TEST(MapBuffer, CopiesRefuseBuffersAndLayersThatDoNotExist) {
    pyl::Map map;
    EXPECT_FALSE(map.MapToBuffer(1));  // no map yet
    EXPECT_FALSE(map.BufferToMap(1));
    map_test::InitSectorMap(map);
    map.PutAtXY(2, 2, 3);
    map.Buffer(1, 2, 2, 9);
    struct Case {
        std::int32_t index, layer;
    };
    for (const Case c : {Case{0, 1}, Case{2, 1}, Case{-1, 1}, Case{1, 0}, Case{1, 2}}) {
        EXPECT_FALSE(map.MapToBuffer(c.index, c.layer)) << c.index << "/" << c.layer;
        EXPECT_FALSE(map.BufferToMap(c.index, c.layer)) << c.index << "/" << c.layer;
    }
    EXPECT_EQ(map.Buffer(1, 2, 2), 9.0F);
    EXPECT_EQ(map.Value(2, 2), 3.0F);
}

ENGINE_TEST(MapBuffer, SingleValuesRoundAndStayInRange) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.Buffer(1, 4, 4, 4.5F);
    EXPECT_EQ(map.Buffer(1, 4, 4), 4.0F);
    EXPECT_EQ(map.GetBuffer(1, 4, 4), 4.0F);
    map.Buffer(1, 2.5F, 0, 5.5F);  // cell (2, 0)
    EXPECT_EQ(map.GetBuffer(1, 2, 0), 6.0F);
    // Outside the buffers or the map: reads -1, writes are ignored.
    map.Buffer(2, 0, 0, 7);
    map.Buffer(1, 25, 0, 7);
    map.Buffer(1, 0, -1, 7);
    EXPECT_EQ(map.Buffer(2, 0, 0), -1.0F);
    EXPECT_EQ(map.GetBuffer(0, 0, 0), -1.0F);
    EXPECT_EQ(map.Buffer(1, 25, 0), -1.0F);
    EXPECT_EQ(map.Buffer(1, 0, 19), -1.0F);
    for (const std::int32_t value : State().MapBuffers) EXPECT_TRUE(value == 0 || value == 4 || value == 6);
}

}  // namespace
