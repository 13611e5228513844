// Texture: the texture table's public face. Loads image files into slots (one, or a numbered batch
// "t1.png", "t2.png"...), makes empty textures and render targets, clones and copies slots, saves a slot to
// an image file, and draws rectangles of a slot through the one sprite batch (between Scene::Begin and
// Scene::Render). Texture objects keep no state: every member acts on the TextureTable, BlendStateCache,
// SpriteDrawArgs and SkewMatrix of the calling thread's engine context.
//
// Slot numbers run from 1 to the device settings' MaxTextures. A number outside that range, or an empty
// slot where a texture is needed, makes a member do nothing (queries answer 0, false or null); the loaders
// and Save report it as a failure. Load, LoadBatch, Create, Save and Flush log their failures and answer
// false; the other members pass a failing device call on as EngineError.
//
// Drawing rules: Int(v) is the greatest whole number not above v; "rounded" is to the nearest whole
// number, halves to the even one. Angles are whole compass degrees (the fraction dropped by Int; outside
// 0 to 720 they wrap into 0 to 359). Colour components are 0 to 255 (others are clamped); blend modes are
// the device's blend factors, by default source alpha (5) and inverse source alpha (6).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "pylengine/export.h"
#include "pylengine/types.h"
#include "pylplatform/gfx/gfx_types.h"

namespace plat::gfx {
class Texture;
}

namespace pyl {

class PYL_API Texture {
public:
    // ---- The table -------------------------------------------------------------------------------------
    // Loads an image file (PNG, JPEG, BMP or DDS, told by content) into slot `index`. `colorKeyValue` -1
    // keys opaque magenta, 0 keys nothing: pixels of exactly that ARGB value become transparent black. The
    // texture keeps the file's size, or is scaled to `widthAndHeight` square when that is not 0. A file
    // that is missing, shorter than 2 bytes or unreadable logs "Error: (Texture.Load)" with the path and
    // name, empties the slot and answers false; a slot outside the table answers false and logs nothing.
    [[nodiscard]] bool Load(std::int32_t index, std::string_view fileNameOnly, std::int32_t colorKeyValue = -1,
                            bool useFullPath = false, std::int32_t widthAndHeight = 0);
    // Loads "t1.<ext>" to "t<total>.<ext>" from the engine's path into slots 1 to `total` (rounded). A
    // missing file is logged and skipped; an unreadable one is logged and ends the batch. False when any
    // slot failed, or (logged) when `total` is below 1 or above MaxTextures.
    [[nodiscard]] bool LoadBatch(float total, std::int32_t colorKeyValue = -1, std::string_view ext = "png");
    // An empty `widthAndHeight` square texture in the pixel format of slot `index` - 1, which must hold a
    // texture (so slot 1 cannot be created); a render target with `renderTarget`. Failures are logged as
    // "Error: (Texture.Create)" and empty the slot.
    [[nodiscard]] bool Create(std::int32_t index, std::int32_t widthAndHeight, bool renderTarget = false);
    // Slot `dstIndex` becomes a copy of slot `srcIndex`: a new texture like the source's, its pixels, the
    // render-target flag, colour key and file name.
    void Clone(std::int32_t srcIndex, std::int32_t dstIndex);
    // Copies a rectangle of pixels between two slots of one format, unscaled and unblended. Each value is
    // rounded; the right and bottom edges are (left + width) and (top + height) rounded.
    void CopyToTexture(std::int32_t srcIndex, float srcX, float srcY, float srcWidth, float srcHeight,
                       std::int32_t dstIndex, float dstX, float dstY);
    [[nodiscard]] bool Save(std::int32_t index, std::string_view fileNameOnly, bool useFullPath = false,
                            PylTextureSaveFormat format = PylTextureSaveFormat::BMP);
    // Lets the device drop its copies of managed textures; they come back on their next use.
    [[nodiscard]] bool Flush();
    // Logs "Error: Index passed to Texture.IsLoaded < 1 or > MaxTextures." for a slot outside the table.
    [[nodiscard]] bool IsLoaded(std::int32_t index) const;
    [[nodiscard]] std::shared_ptr<plat::gfx::Texture> GetHandle(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetWidth(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetHeight(std::int32_t index) const;
    [[nodiscard]] std::int32_t GetMaxTextureWidth() const;
    [[nodiscard]] std::int32_t GetMaxTextureHeight() const;
    [[nodiscard]] std::int32_t GetAvailableTextureMemory() const;

    // ---- Drawing -----------------------------------------------------------------------------------------
    // Each draws the texel rectangle (srcX, srcY, width, height) of slot `index`.

    // At (Int(destX), Int(destY)), unscaled, unturned, opaque white.
    void RenderFastest(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                       std::int32_t height, float destX, float destY);
    // Placed by its top-left corner, turned about its centre.
    void RenderFaster(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                      float destX, float destY, float alpha = 255.0F, float rotate = 0.0F);
    // Scaled by `scaled` both ways, turned about its centre (radians as passed with `rotateAsRad`), placed
    // by its top-left corner or, with `originTopLeft` false, by its centre.
    void RenderFast(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                    float destX, float destY, float alpha = 255.0F, float rotate = 0.0F, float scaled = 1.0F,
                    bool originTopLeft = true, bool rotateAsRad = false, std::int32_t sourceMode = 5,
                    std::int32_t destinationMode = 6);
    // As RenderFast with separate scales and a tint, after a black shadow when `shadowAlpha` > 0.
    void Render(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                float dstX, float dstY, float alpha = 255.0F, float rotate = 0.0F, float xScale = 1.0F,
                float yScale = 1.0F, bool originTopLeft = true, float shadowAlpha = 0.0F, float shadowXOffset = 2.0F,
                float shadowYOffset = 2.0F, float shadowXScale = 1.0F, float shadowYScale = 1.0F,
                float shadowRotate = 0.0F, float r = 255.0F, float g = 255.0F, float b = 255.0F,
                std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    // Scaled and skewed through the context's SkewMatrix.
    void RenderSkew(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width, std::int32_t height,
                    float dstX, float dstY, float xScale = 1.0F, float yScale = 1.0F, float xSkew = 0.0F,
                    float ySkew = 0.0F, float alpha = 255.0F, bool originTopLeft = true, float r = 255.0F,
                    float g = 255.0F, float b = 255.0F, std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
    // Through the caller's matrix (row vectors; row 4 holds the translation).
    void RenderTransform(std::int32_t index, std::int32_t srcX, std::int32_t srcY, std::int32_t width,
                         std::int32_t height, const plat::gfx::Matrix4& matrix, float alpha = 255.0F, float r = 255.0F,
                         float g = 255.0F, float b = 255.0F, std::int32_t sourceMode = 5,
                         std::int32_t destinationMode = 6);
    // Draws like Render (no shadow) into slot `dstIndex` instead of the screen; the slot's other pixels stay.
    // Called inside a frame; the screen's scene and batch are open again afterwards.
    void RenderToTexture(std::int32_t srcIndex, float srcX, float srcY, float srcWidth, float srcHeight,
                         std::int32_t dstIndex, float dstX, float dstY, float alpha = 255.0F, float rotate = 0.0F,
                         float scaled = 1.0F, bool originTopLeft = true, float r = 255.0F, float g = 255.0F,
                         float b = 255.0F, std::int32_t sourceMode = 5, std::int32_t destinationMode = 6);
};

}  // namespace pyl
