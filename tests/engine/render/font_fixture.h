// Shared piece of the bitmap-font tests on a headless display: a glyph atlas of distinct texels in texture
// slot 1, font 1 over it, frames captured from the back buffer, and glyphs drawn on the batch directly as
// the font should draw them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine_display.h"
#include "pylengine/font.h"
#include "pylengine/texture.h"
#include "pylplatform/gfx/image_save.h"
#include "render/font_table.h"

namespace engine_test {

namespace gfx = plat::gfx;

inline constexpr int kAtlasWidth = 32;
inline constexpr int kAtlasHeight = 16;

// The texel of the glyph atlas at (x, y): every texel different, opaque, every channel at least 128 so that
// even a draw at alpha 1 shows.
inline std::uint32_t AtlasTexel(int x, int y) {
    const auto ux = static_cast<std::uint32_t>(x);
    const auto uy = static_cast<std::uint32_t>(y);
    return 0xFF808080U | (ux * 3U << 16U) | (uy * 7U << 8U) | ((ux + uy) & 0x3FU);
}

// A display with a glyph atlas in texture slot 1 and font 1 over it: glyph "A" at (0, 0) 5 wide, "B" at
// (6, 0) 7 wide, the blank at (14, 8) 3 wide, all 8 high.
class FontScene {
public:
    FontScene() {
        EXPECT_TRUE(display.Open());
        const auto atlas = gfx::Surface::Create(kAtlasWidth, kAtlasHeight, gfx::kFormatA8R8G8B8, 0, gfx::kPoolManaged);
        for (int y = 0; y < kAtlasHeight; ++y) {
            for (int x = 0; x < kAtlasWidth; ++x) atlas->SetPixel(x, y, AtlasTexel(x, y));
        }
        EXPECT_EQ(gfx::SaveSurfaceToFile(display.dir / "atlas.bmp", gfx::kImageFileBmp, *atlas), gfx::kOk);
        EXPECT_TRUE(display.engine.Texture().Load(1, "atlas.bmp", 0));
        pyl::FontRecord& record = Context().Fonts.Fonts[1];
        record.TextureIndex = 1;
        record.Height = 8;
        SetGlyph(record, 'A', 0, 0, 5);
        SetGlyph(record, 'B', 6, 0, 7);
        SetGlyph(record, ' ', 14, 8, 3);
    }

    static void SetGlyph(pyl::FontRecord& record, char c, int x, int y, int width) {
        const std::size_t g = pyl::GlyphOf(c);
        record.SrcX[g] = x;
        record.SrcY[g] = y;
        record.Width[g] = width;
    }

    pyl::EngineContext& Context() { return display.Context(); }
    const gfx::Texture& Atlas() { return *display.engine.Texture().GetHandle(1); }

    // The back buffer after `draw` inside a frame.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw) { return display.FramePixels(draw); }

    // One glyph drawn on the batch directly, as the font should draw it.
    void Glyph(char c, float x, float y, gfx::Vec2 scaling, std::uint32_t color) {
        const pyl::FontRecord& record = Context().Fonts.Fonts[1];
        const std::size_t g = pyl::GlyphOf(c);
        const gfx::Rect source{record.SrcX[g], record.SrcY[g], record.SrcX[g] + record.Width[g], record.SrcY[g] + 8};
        ASSERT_EQ(Context().Graphics.SpriteBatch->Draw(&Atlas(), &source, scaling, {0, 0}, 0.0F, {x, y}, color),
                  gfx::kOk);
    }

    HeadlessEngine display;
    pyl::Font font;
};

}  // namespace engine_test
