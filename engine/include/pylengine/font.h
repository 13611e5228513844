// Bitmap fonts: loading from description files, drawing and measuring text, copying into textures.
// Its members act on the engine context of the calling thread.
//
// Texts are byte strings in the Windows-1252 code page; the glyph of a character is its code minus 31
// (font_table.h). Characters below 32 are skipped by every drawing and measuring member. A font index
// outside 1 to 16, or a texture slot (the font's or the destination) that holds no texture, makes a drawing
// or copying member do nothing and a measuring member answer 0; Init logs and answers false. The drawing
// members need the sprite batch open (between Scene::Begin and Scene::Render); a failing device call ends
// a member with EngineError.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pylengine/export.h"
#include "pylplatform/gfx/gfx_types.h"

namespace pyl {

struct PylFontCharRect {
    std::int32_t Texture = 0;
    std::int32_t SrcX = 0;
    std::int32_t SrcY = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

struct PylFontStringSize {
    float Width = 0.0F;
    float Height = 0.0F;
};

class PYL_API Font {
public:
    // Draws the text as Render does into texture slot `textureIndex` instead of the screen; the rest of the
    // texture keeps its pixels. Ends and restarts the scene and the batch around the drawing.
    void RenderToTexture(std::int32_t textureIndex, std::int32_t index, std::string_view text, float xpos, float ypos,
                         float spacing = 2.0F, float alpha = 255.0F, float scaled = 1.0F, float xScaled = 1.0F,
                         float yScaled = 1.0F, float r = 255.0F, float g = 255.0F, float b = 255.0F,
                         std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    // Texture slot, place, width and height of the glyph of `charAscii`; codes below 32 give glyph 0.
    [[nodiscard]] PylFontCharRect GetCharRect(std::int32_t index, std::int32_t charAscii) const;
    // One sprite-batch draw per character from (Int(xpos), Int(ypos)), scaled by scaled x xScaled and
    // scaled x yScaled from each glyph's top-left corner, tinted with the colour; the running x advances by
    // (glyph width + spacing) x scale in single precision and each glyph lands at Int(x).
    void Render(std::int32_t index, std::string_view text, float xpos, float ypos, float spacing = 2.0F,
                float alpha = 255.0F, float scaled = 1.0F, float xScaled = 1.0F, float yScaled = 1.0F,
                float red = 255.0F, float green = 255.0F, float blue = 255.0F, std::int32_t sourceMode = 5,
                std::int32_t destinationMode = 6);
    // Render unscaled in opaque white.
    void RenderFast(std::int32_t index, std::string_view text, float xpos, float ypos, float spacing = 2.0F,
                    std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    // Copies the glyph pixels unchanged into texture slot `textureIndex` in one rectangle copy; each glyph
    // lands at (Round(x), Round(ypos)), halves to even, x advancing by glyph width + spacing. Glyphs without
    // pixels (0 wide) are left out; a text with nothing to copy raises EngineError, and so does a glyph that
    // would not fit the destination (then nothing is copied).
    void CopyToTexture(std::int32_t textureIndex, std::int32_t index, std::string_view text, float xpos, float ypos,
                       float spacing = 2.0F);
    // Sum of (glyph width + spacing) x scaled x xScaled, the spacing after the last character included.
    [[nodiscard]] float GetStringWidth(std::int32_t index, std::string_view text, float spacing = 2.0F,
                                       float scaled = 1.0F, float xScaled = 1.0F) const;
    [[nodiscard]] float GetHeight(std::int32_t index, float scaled = 1.0F, float yScaled = 1.0F) const;
    [[nodiscard]] PylFontStringSize GetStringSize(std::int32_t index, std::string_view text, float spacing = 2.0F,
                                                  float scaled = 1.0F, float xScaled = 1.0F,
                                                  float yScaled = 1.0F) const;
    // Reads the description file Path + fileNameOnly into font `index` for texture slot `textureIndex`.
    // False with the log line "Index passed to Font.Init not between 1-16." for a bad index, false without
    // a log line for a missing (or under 2 bytes) file, false with the "Error: (Font.Init)" block for a
    // file that cannot be read or is damaged (see ReadFontDescription).
    [[nodiscard]] bool Init(std::int32_t index, std::string_view fileNameOnly, std::int32_t textureIndex,
                            float xOffset = 0.0F, float yOffset = 0.0F);

private:
    // The rectangles and points of the last CopyToTexture.
    std::vector<plat::gfx::Rect> copyRects_;
    std::vector<plat::gfx::Point> copyPoints_;
    std::int32_t copyCount_ = 0;
};

}  // namespace pyl
