// Text in system fonts on a headless display: each alignment lands inside its rectangle where it should,
// the shadow pass and its rectangle, the rounding of the edges, the default shadow colour and the blend pair.
#include "pylengine/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine_display.h"
#include "engine_thread.h"
#include "pylplatform/gfx/system_font.h"

namespace {

namespace gfx = plat::gfx;
using engine_test::HeadlessEngine;

constexpr std::uint32_t kTextBlack = 0xFF000000U;
constexpr std::uint32_t kWhite = 0xFFFFFFFFU;

class TextScene {
public:
    TextScene() { EXPECT_TRUE(display.Open()); }

    // The back buffer after `draw` inside a frame.
    std::vector<std::uint32_t> Frame(const std::function<void()>& draw) {
        display.engine.Scene().Begin();
        draw();
        const gfx::Surface& back = display.BackBuffer();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(back.Pixel(x, y));
        }
        display.engine.Scene().Render();
        return pixels;
    }

    // The same passes made on the platform font directly, on a black surface of the back buffer's format.
    struct Pass {
        gfx::Rect rect;
        std::uint32_t format;
        std::uint32_t color;
    };
    std::vector<std::uint32_t> Expected(const gfx::SystemFontDesc& desc, const std::string& text,
                                        std::initializer_list<Pass> passes) {
        const auto surface = gfx::Surface::Create(1024, 768, display.BackBuffer().GetFormat(), 0, gfx::kPoolManaged);
        surface->Fill(kTextBlack);
        const auto font = gfx::SystemFont::Get(desc);
        for (const Pass& pass : passes) font->Draw(*surface, text, pass.rect, pass.format, pass.color);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(surface->Pixel(x, y));
        }
        return pixels;
    }

    // Left, right, top and bottom of the pixels that are not black.
    static gfx::Rect Ink(const std::vector<std::uint32_t>& pixels) {
        gfx::Rect box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (pixels[static_cast<std::size_t>(y * kWidth + x)] == kTextBlack) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
        return box;
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 80;
    HeadlessEngine display;
    pyl::Text text;
};

ENGINE_TEST(Text, AlignmentsLandInsideTheirRectangle) {
    TextScene scene;
    gfx::SystemFontDesc arial;  // Arial 8 points, as the defaults ask
    const int lineHeight = gfx::SystemFont::Get(arial)->LineHeight();
    struct Case {
        pyl::PylTextFormat style;
        std::uint32_t flags;
    };
    for (const Case c :
         {Case{pyl::PylTextFormat::AlignLeft, gfx::kTextLeft}, Case{pyl::PylTextFormat::AlignRight, gfx::kTextRight},
          Case{pyl::PylTextFormat::AlignCenter, gfx::kTextCenter | gfx::kTextVCenter},
          Case{static_cast<pyl::PylTextFormat>(3), gfx::kTextLeft}}) {
        const auto drawn = scene.Frame([&] { scene.text.Render(20.0F, 10.0F, 200.0F, 60.0F, "Yes or No?", c.style); });
        EXPECT_EQ(drawn, scene.Expected(arial, "Yes or No?", {{{20, 10, 220, 70}, c.flags, kWhite}}));
        const gfx::Rect ink = TextScene::Ink(drawn);
        EXPECT_GE(ink.left, 20);
        EXPECT_LE(ink.right, 220);
        // Every alignment keeps to the top line: the platform centres vertically only single-line text.
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.bottom, 10 + lineHeight);
        switch (c.style) {
            case pyl::PylTextFormat::AlignRight:
                EXPECT_GE(ink.right, 217);
                break;
            case pyl::PylTextFormat::AlignCenter:
                EXPECT_LE(std::abs((ink.left + ink.right) - 240), 3);
                break;
            default:
                EXPECT_LE(ink.left, 22);
        }
    }
}

ENGINE_TEST(Text, ShadowPassUsesTheMovedRectangleAndItsColour) {
    TextScene scene;
    gfx::SystemFontDesc desc;
    desc.faceName = "DejaVu Sans";
    desc.pointSize = 12;
    desc.bold = true;
    struct Case {
        pyl::PylTextFormat style;
        std::uint32_t flags;
        std::int32_t shadowColor;
        std::uint32_t shadow;
    };
    // Edges: left 10.5 -> 10, the shadow's 12.5 -> 12, top 11.5 -> 12, the shadow's 13.5 -> 14.
    for (const Case c :
         {Case{pyl::PylTextFormat::AlignLeft, gfx::kTextLeft, 0, kTextBlack},
          Case{pyl::PylTextFormat::AlignRight, gfx::kTextRight, static_cast<std::int32_t>(0xFF00FF00U), 0xFF00FF00U},
          Case{pyl::PylTextFormat::AlignCenter, gfx::kTextCenter | gfx::kTextVCenter,
               static_cast<std::int32_t>(0x80FF0000U), 0x80FF0000U}}) {
        const auto drawn = scene.Frame([&] {
            scene.text.Render(10.5F, 11.5F, 180.0F, 40.0F, "Quit game?", c.style,
                              static_cast<std::int32_t>(0xFFC0C000U), "DejaVu Sans", 12, true, false, 2.0F, 2.0F,
                              c.shadowColor);
        });
        EXPECT_EQ(drawn,
                  scene.Expected(desc, "Quit game?",
                                 {{{12, 14, 190, 52}, c.flags, c.shadow}, {{10, 12, 190, 52}, c.flags, 0xFFC0C000U}}));
    }
    // No offsets, no shadow; a transparent colour shows nothing.
    // The frames are taken one after the other: the blend states read below are those of the text frame.
    const auto empty = scene.Frame([] {});
    const auto transparent = scene.Frame([&] {
        scene.text.Render(10.0F, 10.0F, 180.0F, 40.0F, "Quit game?", pyl::PylTextFormat::AlignLeft, 0, "DejaVu Sans",
                          12, true, false, 0.0F, 0.0F, static_cast<std::int32_t>(0xFFFFFFFFU));
    });
    EXPECT_EQ(transparent, empty);
    EXPECT_EQ(scene.display.Context().BlendCache.SrcBlend, 5);
    EXPECT_EQ(scene.display.Context().BlendCache.DestBlend, 6);
}

}  // namespace
