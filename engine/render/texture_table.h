// The texture table of the engine context: texture slots 1 to MaxTextures, and the engine-wide procedures
// that fill, save and empty it for the start-up, the shut-down and the device-loss recovery.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_settings.h"
#include "pylengine/types.h"
#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"

namespace pyl {

inline constexpr std::int32_t kDefaultColorKey = static_cast<std::int32_t>(0xFFFF00FFU);  // opaque magenta

struct TextureSlot {
    std::shared_ptr<plat::gfx::Texture> Texture;  // the image; none while empty or after ReleaseAllTextures
    // Made by Load, LoadBatch, Create or Clone; stays set through ReleaseAllTextures so the device-loss
    // recovery knows what to rebuild.
    bool Loaded = false;
    std::string FileName;         // the full path loaded from; "" after Create; the source's after Clone
    std::int32_t ColorKey = 0;    // ARGB key used at loading; 0 none
    bool IsRenderTarget = false;  // a render target of the default pool (Create, or a clone of one)
    std::int32_t Width = 0;       // size of level 0 when made
    std::int32_t Height = 0;
    plat::gfx::Format Format = plat::gfx::kFormatUnknown;  // pixel format when made
};

struct TextureTable {
    // Slots 1 to MaxTextures at indexes 1 to MaxTextures; index 0 is never used.
    std::vector<TextureSlot> Slots;

    std::int32_t MaxTextures() const { return Slots.empty() ? 0 : static_cast<std::int32_t>(Slots.size()) - 1; }
    // The slot, or null for a number outside 1 to MaxTextures.
    TextureSlot* Find(std::int32_t index);
    const TextureSlot* Find(std::int32_t index) const;
};

// A new table of `maxTextures` empty slots (none when below 1); the previous table and its textures go.
void CreateTextureTable(TextureTable& textures, std::int32_t maxTextures);

class SessionLog;

// Saves level 0 of slot `index` of `textures` to `fileName` (taken from the engine's path unless
// `useFullPath`). On any
// failure it logs the separator, "Error: (SaveTexture)", "File: " with the path and the failure's source,
// number and description to `log`, and answers false.
bool SaveTextureToFile(const TextureTable& textures, const EngineSettings& engine, const SessionLog& log,
                       std::int32_t index, std::string_view fileName, bool useFullPath, PylTextureSaveFormat format);

// Width and height of level 0 of the slot's texture, read from the texture: 0 for a number outside the
// table or an empty slot.
std::int32_t GetTextureSurfaceWidth(const TextureTable& textures, std::int32_t index);
std::int32_t GetTextureSurfaceHeight(const TextureTable& textures, std::int32_t index);

struct RenderContext;

// Drops every slot's texture of the context, keeping the other fields, then its saved back buffer.
void ReleaseAllTextures(RenderContext& context);

// The slot's texture for a member that needs one; null for a number outside the table or an empty slot,
// and the member then does nothing.
plat::gfx::Texture* SlotTextureOrNull(const TextureTable& textures, std::int32_t index);

}  // namespace pyl
