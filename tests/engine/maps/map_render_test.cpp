// Map drawing and the camera: where each draw member puts the tiles for a camera at fractional positions
// and a draw area away from the screen origin, what it leaves undrawn (cells outside the window, tile
// numbers outside the tile table, layers and buffers the map does not have), a scaled tile about its
// centre, the camera's clamping, moving and following a sprite.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine_thread.h"
#include "map_scene.h"
#include "map_test_support.h"
#include "pylengine/sprite.h"
#include "session/engine_context.h"

namespace {

using map_test::kTile;
using map_test::kTileColor;
using map_test::MapScene;

std::int32_t TileOfCell(std::int32_t x, std::int32_t y) {
    return 1 + (x + y) % 4;
}

void FillLayer(pyl::Map& map, std::int32_t layer) {
    for (std::int32_t y = 0; y < 5; ++y) {
        for (std::int32_t x = 0; x < 6; ++x) map.Value(x, y, layer, TileOfCell(x, y));
    }
}

ENGINE_TEST(MapRender, TilesLandWhereCameraAndDrawAreaPutThem) {
    MapScene scene;
    pyl::Map& map = scene.map;
    FillLayer(map, 1);
    ASSERT_TRUE(map.MapToBuffer(1, 1));
    // A 3 x 2 tile area at (100, 50); the camera's whole part (10, 3) starts the window at column 1, row 0
    // and puts cell (x, y) at (90 + 8x, 47 + 8y). Columns 1..4 and rows 0..2 are drawn, whole.
    map.SetDrawArea(100, 50, 3, 2);
    struct Case {
        std::string name;
        float cameraX;
        float cameraY;
        std::function<void()> draw;
    };
    const std::vector<Case> cases = {
        {"Render", 10.7F, 3.2F, [&] { map.Render(); }},
        {"RenderAll", 10.7F, 3.2F, [&] { map.RenderAll(); }},
        {"RenderFast", 10.7F, 3.2F, [&] { map.RenderFast(); }},
        // These two take their own camera position and leave the camera where it is.
        {"RenderFastFrom", 0.0F, 0.0F, [&] { map.RenderFastFrom(10.7F, 3.2F); }},
        {"RenderFastFromBuffer", 0.0F, 0.0F, [&] { map.RenderFastFromBuffer(1, 10.7F, 3.2F); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.X(c.cameraX);
        map.Y(c.cameraY);
        const std::vector<std::uint32_t> pixels = scene.Frame(c.draw);
        EXPECT_EQ(map.X(), c.cameraX);
        EXPECT_EQ(map.Y(), c.cameraY);
        for (std::int32_t y = 0; y < 5; ++y) {
            for (std::int32_t x = 0; x < 6; ++x) {
                const bool visited = x >= 1 && x <= 4 && y <= 2;
                const std::uint32_t expected =
                    visited ? kTileColor[static_cast<std::size_t>(TileOfCell(x, y))] : scene.background;
                std::int32_t wrong = 0;
                for (std::int32_t dy = 0; dy < kTile; ++dy) {
                    for (std::int32_t dx = 0; dx < kTile; ++dx) {
                        if (MapScene::At(pixels, 90 + 8 * x + dx, 47 + 8 * y + dy) != expected) ++wrong;
                    }
                }
                EXPECT_EQ(wrong, 0) << "cell " << x << "," << y;
            }
        }
    }
}

ENGINE_TEST(MapRender, NothingOutsideTheTableLayersOrBuffersIsDrawn) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.SetDrawArea(0, 0, 5, 4);
    // Numbers that are no tile stay as stored, and every draw passes over them.
    const std::vector<std::int32_t> notTiles = {0, -1, 5, 1000000, INT_MIN, INT_MAX};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(notTiles.size()); ++i) {
        map.Value(static_cast<float>(i), 0, 1, static_cast<float>(notTiles[static_cast<std::size_t>(i)]));
        map.Buffer(1, static_cast<float>(i), 0, static_cast<float>(notTiles[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(map.Value(1, 0), -1.0F);
    EXPECT_EQ(map.Value(2, 0), 5.0F);
    const std::vector<std::uint32_t> empty = scene.Frame([] {});
    const std::vector<std::pair<std::string, std::function<void()>>> plainDraws = {
        {"Render", [&] { map.Render(); }},
        {"RenderAll", [&] { map.RenderAll(); }},
        {"RenderFast", [&] { map.RenderFast(); }},
        {"RenderFastFrom", [&] { map.RenderFastFrom(0, 0); }},
        {"RenderFastFromBuffer", [&] { map.RenderFastFromBuffer(1, 0, 0); }},
    };
    for (const auto& [name, draw] : plainDraws) EXPECT_EQ(scene.Frame(draw), empty) << name;

    // With real tiles everywhere: layers, buffers and camera positions the map does not have.
    FillLayer(map, 1);
    FillLayer(map, 2);
    ASSERT_TRUE(map.MapToBuffer(1, 1));
    const std::vector<std::pair<std::string, std::function<void()>>> absent = {
        {"layer 0", [&] { map.Render(0); }},
        {"layer 3", [&] { map.RenderAll(3); }},
        {"layer -1", [&] { map.RenderFast(-1); }},
        {"layer 3 from", [&] { map.RenderFastFrom(0, 0, 255, 255, 3); }},
        {"buffer 0", [&] { map.RenderFastFromBuffer(0, 0, 0); }},
        {"buffer 2", [&] { map.RenderFastFromBuffer(2, 0, 0); }},
        {"camera beyond the map", [&] { map.RenderFastFrom(1e9F, -1e9F); }},
        {"camera far below", [&] { map.RenderFastFrom(0, 3e38F); }},
    };
    for (const auto& [name, draw] : absent) EXPECT_EQ(scene.Frame(draw), empty) << name;
    // A draw area far larger than the map draws the map once and stops there.
    map.SetDrawArea(0, 0, INT_MAX, INT_MAX);
    const std::vector<std::uint32_t> whole = scene.Frame([&] { map.RenderFast(2); });
    EXPECT_EQ(MapScene::At(whole, 5 * kTile + 1, 4 * kTile + 1),
              kTileColor[static_cast<std::size_t>(TileOfCell(5, 4))]);
    EXPECT_EQ(MapScene::At(whole, 6 * kTile + 1, 1), scene.background);
}

ENGINE_TEST(MapRender, EveryDrawIsNothingBeforeTheFirstInit) {
    engine_test::HeadlessEngine display;
    ASSERT_TRUE(display.Open());
    pyl::Map map;
    const std::vector<std::uint32_t> empty = display.FramePixels([] {});
    EXPECT_EQ(display.FramePixels([&] {
        map.Render();
        map.RenderAll();
        map.RenderFast();
        map.RenderFastFrom(0, 0);
        map.RenderFastFromBuffer(1, 0, 0);
    }),
              empty);
}

ENGINE_TEST(MapRender, ScaledTileStaysCentredOnItsCell) {
    MapScene scene;
    pyl::Map& map = scene.map;
    map.SetDrawArea(20, 10, 4, 4);
    map.PutAtXY(1, 1, 3);
    map.Scaled(1, 1, 1, 0.5F);
    // Half size, its corner moved a quarter tile right and down from the cell's corner at (28, 18).
    MapScene::Box box = MapScene::BoxOf(scene.Frame([&] { map.Render(); }), kTileColor[3]);
    ASSERT_TRUE(box.Found);
    EXPECT_EQ(box.Left, 30);
    EXPECT_EQ(box.Top, 20);
    EXPECT_EQ(box.Right, 33);
    EXPECT_EQ(box.Bottom, 23);
    // The plain draw ignores the scale.
    box = MapScene::BoxOf(scene.Frame([&] { map.RenderFast(); }), kTileColor[3]);
    EXPECT_EQ(box.Left, 28);
    EXPECT_EQ(box.Right, 35);
}

ENGINE_TEST(MapCamera, SetXYAndMoveByKeepTheCameraInTheMap) {
    pyl::Map map;
    map_test::InitSectorMap(map);   // 1000 x 760 map pixels
    map.SetDrawArea(0, 0, 10, 10);  // the camera ranges over 0..600 and 0..360
    struct Case {
        float x, y;
        float cameraX, cameraY;
        pyl::PylRect pushed;  // Top, Right, Bottom, Left
    };
    for (const Case& c : {Case{-5, 3000, 0, 360, {0, 0, 1, 1}}, Case{700.5F, -0.5F, 600, 0, {1, 1, 0, 0}},
                          Case{600.9F, 360.9F, 600.9F, 360.9F, {0, 0, 0, 0}}, Case{-0.5F, 10, 0, 10, {0, 0, 0, 1}}}) {
        const pyl::PylRect pushed = map.SetXY(c.x, c.y);
        EXPECT_EQ(map.X(), c.cameraX) << c.x;
        EXPECT_EQ(map.Y(), c.cameraY) << c.y;
        EXPECT_EQ(pushed.Top, c.pushed.Top) << c.x << "," << c.y;
        EXPECT_EQ(pushed.Right, c.pushed.Right) << c.x << "," << c.y;
        EXPECT_EQ(pushed.Bottom, c.pushed.Bottom) << c.x << "," << c.y;
        EXPECT_EQ(pushed.Left, c.pushed.Left) << c.x << "," << c.y;
    }

    // The properties do not clamp; MoveBy pulls the camera back.
    map.X(5000);
    EXPECT_EQ(map.X(), 5000.0F);
    map.SetXY(0, 0);
    pyl::EngineContext::Current().Timing.Delta = 16;
    map.MoveBy(5, 0.25F, true);
    EXPECT_EQ(map.X(), 80.0F);
    EXPECT_EQ(map.Y(), 4.0F);
    map.MoveBy(5, 0);
    EXPECT_EQ(map.X(), 85.0F);
    pyl::PylRect pushed = map.MoveBy(-85.5F, 1000);
    EXPECT_EQ(map.X(), 0.0F);
    EXPECT_EQ(map.Y(), 360.0F);
    EXPECT_EQ(pushed.Left, 1.0F);
    EXPECT_EQ(pushed.Bottom, 1.0F);
    EXPECT_EQ(pushed.Top + pushed.Right, 0.0F);

    EXPECT_EQ(map.ScreenX(), 0);
    map.ScreenX(12);
    map.ScreenY(4);
    EXPECT_EQ(map.ScreenX(), 12);
    EXPECT_EQ(map.ScreenY(), 4);
}

ENGINE_TEST(MapCamera, FollowsASpriteOfEitherOrigin) {
    pyl::Map map;
    map_test::InitSectorMap(map);
    map.SetDrawArea(0, 0, 10, 10);  // half the area: 200 x 200
    pyl::Sprite sprites;
    sprites.Init(10);
    sprites.Activate(1, 500, 400, 1, 0, 0, 0, 0, 40, 30, false);
    sprites.Activate(2, 400.7F, 350.2F, 1, 0, 0, 0, 0, 40, 30, true);
    pyl::SpriteRecord& topLeft = *pyl::EngineContext::Current().Sprites.Record(2);
    topLeft.XScaled = 1;
    topLeft.YScaled = 1;
    topLeft.Scaled = 2;

    map.SetCameraOnSprite(1);  // its centre: (500 - 200, 400 - 200)
    map.UpdateCamera();
    EXPECT_EQ(map.X(), 300.0F);
    EXPECT_EQ(map.Y(), 200.0F);
    map.SetCameraOnSprite(2);  // the centre of its 80 x 60 frame: (400 - 200 + 40, 350 - 200 + 30)
    map.UpdateCamera();
    EXPECT_EQ(map.X(), 240.0F);
    EXPECT_EQ(map.Y(), 180.0F);
    sprites.Activate(1, 5000, -40, 1, 0, 0, 0, 0, 40, 30, false);
    map.SetCameraOnSprite(1);  // clamped like SetXY
    map.UpdateCamera();
    EXPECT_EQ(map.X(), 600.0F);
    EXPECT_EQ(map.Y(), 0.0F);
    // No sprite, or one outside the store: the camera stays.
    for (const std::int32_t sprite : {0, -1, 11, INT_MAX}) {
        map.SetXY(100, 100);
        map.SetCameraOnSprite(sprite);
        map.UpdateCamera();
        EXPECT_EQ(map.X(), 100.0F) << sprite;
        EXPECT_EQ(map.Y(), 100.0F) << sprite;
    }
}

ENGINE_TEST(MapCamera, DrawingFollowsTheSpriteFirst) {
    MapScene scene;
    pyl::Map& map = scene.map;
    FillLayer(map, 1);
    map.SetDrawArea(0, 0, 2, 2);  // half the area: 8 x 8
    pyl::Sprite sprites;
    sprites.Init(2);
    sprites.Activate(1, 24, 16, 1, 0, 0, 0, 0, 8, 8, false);
    map.SetCameraOnSprite(1);
    // The camera moves to (16, 8) before the draw: cell (2, 1) lands at the screen origin.
    const std::vector<std::uint32_t> pixels = scene.Frame([&] { map.RenderFast(); });
    EXPECT_EQ(map.X(), 16.0F);
    EXPECT_EQ(map.Y(), 8.0F);
    EXPECT_EQ(MapScene::At(pixels, 0, 0), kTileColor[static_cast<std::size_t>(TileOfCell(2, 1))]);
}

}  // namespace
