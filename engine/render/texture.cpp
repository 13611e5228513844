// Texture: the table members (load, batch load, create, clone, copy, save, flush, queries) and the
// engine-wide table procedures. The drawing members are in texture_draw.cpp.
#include "pylengine/texture.h"

#include <algorithm>
#include <string>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/helpers.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "pylplatform/gfx/image_save.h"
#include "pylplatform/system/files.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_internal.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// The two parts are joined as they stand, with no separator added, so engine.Path has to end in
// one: "data/" and "t1.png" give "data/t1.png". With useFullPath the name is used alone.
std::string FullPath(const EngineSettings& engine, std::string_view fileName, bool useFullPath) {
    return useFullPath ? std::string(fileName) : engine.Path + std::string(fileName);
}

// -1 is the callers' way to ask for the default key. Every other value, 0 included, passes through
// unchanged.
std::int32_t KeyOf(std::int32_t colorKeyValue) {
    return colorKeyValue == -1 ? kDefaultColorKey : colorKeyValue;
}

// Clears only the texture and the Loaded flag; file name, colour key, size and format keep their
// last values, so read those only while Loaded is set. The reset drops the slot's own reference,
// and a texture handed out by GetHandle lives on until its holder lets go.
void EmptySlot(TextureSlot& slot) {
    slot.Texture.reset();
    slot.Loaded = false;
}

}  // namespace

// ---- Engine-wide procedures ----------------------------------------------------------------------------

TextureSlot* TextureTable::Find(std::int32_t index) {
    // Indexes are 1-based, so 0, negative numbers and anything above MaxTextures() give null.
    // Callers rely on this as their range check.
    return index >= 1 && index <= MaxTextures() ? &Slots[static_cast<std::size_t>(index)] : nullptr;
}

const TextureSlot* TextureTable::Find(std::int32_t index) const {
    return index >= 1 && index <= MaxTextures() ? &Slots[static_cast<std::size_t>(index)] : nullptr;
}

void CreateTextureTable(TextureTable& textures, std::int32_t maxTextures) {
    // One extra element lets index 1 to maxTextures address the vector directly: 10 textures make
    // 11 slots, and slot 0 is never handed out by Find. A maximum below 1 gives an empty table.
    // Assigning replaces every slot, so pointers from Find and the slots' own texture references
    // don't survive this call.
    textures.Slots.assign(maxTextures >= 1 ? static_cast<std::size_t>(maxTextures) + 1U : 0U, TextureSlot{});
}

// Gives null both for an index out of range and for an empty slot, so callers need one test. The
// pointer doesn't own the texture and is good only while something still holds it, normally the
// slot. Loaded isn't looked at.
gfx::Texture* SlotTextureOrNull(const TextureTable& textures, std::int32_t index) {
    const TextureSlot* slot = textures.Find(index);
    return slot != nullptr ? slot->Texture.get() : nullptr;
}

// The one place where a slot is filled from a file, used by Load and LoadBatch. It throws on
// failure and leaves logging and emptying the slot to the caller.
void LoadSlotFromFile(const GraphicsObjects& graphics, TextureSlot& slot, const std::string& path,
                      std::int32_t colorKey, std::int32_t size) {
    // A size of 0 keeps the image's own width and height; any other value is used for both sides.
    const std::int32_t side = size == 0 ? gfx::kImageSizeFromFile : size;
    std::shared_ptr<gfx::Texture> texture;
    // The new texture goes into a local first, so a failed load throws before any field of the
    // slot has changed.
    CheckImageResult(gfx::CreateTextureFromFile(RequireDevice(graphics), plat::NativePath(path), side, side,
                                                gfx::kPoolManaged, static_cast<std::uint32_t>(colorKey), texture));
    slot.Texture = texture;
    slot.FileName = path;
    slot.ColorKey = colorKey;
    slot.Loaded = true;
    slot.IsRenderTarget = false;
    // Size and format are read back from the finished texture, since the size argument may be 0
    // and need not tell the real measurements.
    slot.Width = texture->Width();
    slot.Height = texture->Height();
    slot.Format = texture->GetFormat();
}

// Gives the two failures a user can act on, a bad file and an unreadable or oversized one, a
// message of their own. Everything else, success included, goes on to CheckGraphics.
void CheckImageResult(gfx::Result result) {
    if (result == gfx::kErrInvalidData) {
        throw EngineError("D3DXCreateTextureFromFileEx", result,
                          "The file is damaged or not an image that can be read.");
    }
    if (result == gfx::kErrNotAvailable) {
        throw EngineError("D3DXCreateTextureFromFileEx", result,
                          "The file cannot be read, or its image is larger than the device's textures.");
    }
    CheckGraphics(result, "D3DXCreateTextureFromFileEx");
}

bool SaveTextureToFile(const TextureTable& textures, const EngineSettings& engine, const SessionLog& log,
                       std::int32_t index, std::string_view fileName, bool useFullPath, PylTextureSaveFormat format) {
    // Built outside the try block because the catch handler needs the path for its log entry.
    const std::string path = FullPath(engine, fileName, useFullPath);
    try {
        const gfx::Texture* texture = SlotTextureOrNull(textures, index);
        // Thrown only to reach the handler below, so an empty slot or a bad index is logged and
        // answered with false like a failed write.
        if (texture == nullptr) throw EngineError("pylengine", kErrObjectNotSet, "The texture slot holds no texture.");
        // The rectangle covers the whole of level 0, the full-size picture.
        const gfx::Rect whole{0, 0, texture->Width(), texture->Height()};
        CheckGraphics(gfx::SaveSurfaceToFile(plat::NativePath(path), static_cast<std::int32_t>(format),
                                             texture->Level0(), &whole),
                      "D3DXSaveSurfaceToFile");
        return true;
    } catch (...) {
        log.WriteErrorBlock(ErrorHeading("SaveTexture"), {"File: " + path}, CurrentErrorDetails());
        return false;
    }
}

// Asks the texture itself, not the width noted in the slot. An empty slot or a bad index gives 0,
// not an error.
std::int32_t GetTextureSurfaceWidth(const TextureTable& textures, std::int32_t index) {
    const gfx::Texture* texture = SlotTextureOrNull(textures, index);
    return texture != nullptr ? texture->Width() : 0;
}

std::int32_t GetTextureSurfaceHeight(const TextureTable& textures, std::int32_t index) {
    const gfx::Texture* texture = SlotTextureOrNull(textures, index);
    return texture != nullptr ? texture->Height() : 0;
}

void ReleaseAllTextures(RenderContext& context) {
    // Only the texture references go. The slots stay in the table with their file names, keys,
    // sizes and Loaded flags.
    for (TextureSlot& slot : context.Textures.Slots) slot.Texture.reset();
    context.Graphics.SavedBackBuffer.reset();
}

// ---- Texture: the table --------------------------------------------------------------------------------

bool Texture::Load(std::int32_t index, std::string_view fileNameOnly, std::int32_t colorKeyValue, bool useFullPath,
                   std::int32_t widthAndHeight) {
    RenderContext& context = RenderContext::Current();
    const CoreContext& core = CoreContext::Current();
    const EngineSettings& engine = core.Settings;
    const SessionLog log(core);
    const std::string path = FullPath(engine, fileNameOnly, useFullPath);
    const std::int32_t key = KeyOf(colorKeyValue);
    TextureSlot* slot = context.Textures.Find(index);
    // A bad index ends the call here, with no log entry and no slot touched.
    if (slot == nullptr) return false;
    // The old texture is let go before the new one is made, so the two need not be in memory
    // together. A failed load therefore doesn't bring the old picture back.
    if (slot->Loaded) slot->Texture.reset();
    // Stays empty when the file is missing or has no data, as nothing is thrown then. Both kinds
    // of failure share the log block below, and only an exception adds details to it.
    ErrorDetails details;
    try {
        if (FileHasData(path)) {
            LoadSlotFromFile(context.Graphics, *slot, path, key, widthAndHeight);
            return true;
        }
    } catch (...) {
        details = CurrentErrorDetails();
    }
    log.WriteErrorBlock(ErrorHeading("Texture.Load"), {"Path=" + engine.Path, "Filename=" + std::string(fileNameOnly)},
                        details);
    // Clears Loaded too, which may still be set from the texture released above.
    EmptySlot(*slot);
    return false;
}

// Fills slots 1 to total from files named by slot number in the engine's path. A missing file is
// logged and skipped, while a file that fails to load ends the batch; either way the result is
// false.
bool Texture::LoadBatch(float total, std::int32_t colorKeyValue, std::string_view ext) {
    const std::int32_t key = KeyOf(colorKeyValue);
    RenderContext& context = RenderContext::Current();
    const CoreContext& core = CoreContext::Current();
    const std::string& enginePath = core.Settings.Path;
    const SessionLog log(core);
    TextureTable& table = context.Textures;
    // Tested before rounding, so 0.9 is refused although it would round to 1. The upper limit
    // keeps every index of the loop inside the table.
    if (total < 1.0F || total > static_cast<float>(table.MaxTextures())) {
        log.Write(kLogSeparator);
        log.Write(ErrorHeading("Texture.LoadBatch"));
        log.Write("Total passed < 1 or > texture max.");
        return false;
    }
    bool result = true;
    const std::int32_t count = Round(total);
    for (std::int32_t i = 1; i <= count; ++i) {
        // Slot 3 with ext "png" reads "t3.png"; ext comes without its dot.
        const std::string name = "t" + std::to_string(i) + "." + std::string(ext);
        const std::string path = enginePath + name;
        // Find can't return null here, because i runs from 1 to a count no larger than the table.
        TextureSlot& slot = *table.Find(i);
        // Emptied before the file is looked for, so a slot whose file is missing ends up empty and
        // doesn't keep its old picture.
        if (slot.Loaded) EmptySlot(slot);
        if (!FileHasData(path)) {
            log.Write(kLogSeparator);
            log.Write(ErrorHeading("Texture.LoadBatch"));
            log.Write("Path=" + enginePath);
            log.Write("Filename=" + name);
            result = false;
            continue;
        }
        try {
            LoadSlotFromFile(context.Graphics, slot, path, key, 0);
        } catch (...) {
            log.WriteErrorBlock(ErrorHeading("Texture.LoadBatch"), {"Path=" + enginePath, "Filename=" + name},
                                CurrentErrorDetails());
            // Slots filled earlier in the batch stay loaded, and the ones after this are left as
            // they were.
            return false;
        }
    }
    return result;
}

// Makes an empty square texture with one level, in the format of the slot just below. That is why
// index 1 is refused and why the slot below has to be filled first.
bool Texture::Create(std::int32_t index, std::int32_t widthAndHeight, bool renderTarget) {
    RenderContext& context = RenderContext::Current();
    TextureTable& table = context.Textures;
    TextureSlot* slot = table.Find(index);
    if (slot == nullptr || index < 2) return false;
    if (slot->Loaded) slot->Texture.reset();
    try {
        const gfx::Texture* below = table.Find(index - 1)->Texture.get();
        if (below == nullptr) throw EngineError("pylengine", kErrObjectNotSet, "The slot below holds no texture.");
        gfx::SurfaceDesc desc;
        CheckGraphics(below->GetLevelDesc(0, desc), "Texture.GetLevelDesc");
        std::shared_ptr<gfx::Texture> made;
        CheckGraphics(RequireDevice(context.Graphics)
                          .CreateTexture(widthAndHeight, widthAndHeight, 1, renderTarget ? gfx::kUsageRenderTarget : 0U,
                                         desc.format, renderTarget ? gfx::kPoolDefault : gfx::kPoolManaged, made),
                      "D3DXCreateTexture");
        slot->Texture = made;
        slot->IsRenderTarget = renderTarget;
        slot->ColorKey = kDefaultColorKey;
        // The picture has no file behind it, so the name of an earlier load is cleared.
        slot->FileName.clear();
        slot->Loaded = true;
        slot->Width = widthAndHeight;
        slot->Height = widthAndHeight;
        slot->Format = desc.format;
        return true;
    } catch (...) {
        SessionLog(CoreContext::Current()).WriteErrorBlock(ErrorHeading("Texture.Create"), {}, CurrentErrorDetails());
        EmptySlot(*slot);
        return false;
    }
}

// Makes a texture like the source's in the destination slot, then copies the pixels. Failures here
// are thrown to the caller, not logged and turned into a result as in Create.
void Texture::Clone(std::int32_t srcIndex, std::int32_t dstIndex) {
    RenderContext& context = RenderContext::Current();
    TextureTable& table = context.Textures;
    TextureSlot* source = table.Find(srcIndex);
    TextureSlot* dest = table.Find(dstIndex);
    // Equal indexes have to be caught before the reset below, which would otherwise release the
    // source itself.
    if (srcIndex == dstIndex || source == nullptr || dest == nullptr || source->Texture == nullptr) return;
    dest->Texture.reset();
    gfx::SurfaceDesc desc;
    CheckGraphics(source->Texture->GetLevelDesc(0, desc), "Texture.GetLevelDesc");
    std::shared_ptr<gfx::Texture> made;
    CheckGraphics(RequireDevice(context.Graphics)
                      .CreateTexture(desc.width, desc.height, 1, desc.usage, desc.format, desc.pool, made),
                  "D3DXCreateTexture");
    // Must be stored before CopyToTexture runs, since that call finds both textures through the
    // table.
    dest->Texture = made;
    dest->IsRenderTarget = source->IsRenderTarget;
    dest->ColorKey = source->ColorKey;
    dest->FileName = source->FileName;
    dest->Loaded = true;
    dest->Width = desc.width;
    dest->Height = desc.height;
    dest->Format = desc.format;
    CopyToTexture(srcIndex, 0.0F, 0.0F, static_cast<float>(desc.width), static_cast<float>(desc.height), dstIndex, 0.0F,
                  0.0F);
}

void Texture::CopyToTexture(std::int32_t srcIndex, float srcX, float srcY, float srcWidth, float srcHeight,
                            std::int32_t dstIndex, float dstX, float dstY) {
    const RenderContext& context = RenderContext::Current();
    gfx::Texture* source = SlotTextureOrNull(context.Textures, srcIndex);
    gfx::Texture* dest = SlotTextureOrNull(context.Textures, dstIndex);
    if (srcIndex == dstIndex || source == nullptr || dest == nullptr) return;
    const std::int32_t left = Round(srcX);
    const std::int32_t top = Round(srcY);
    // The far edges start from the rounded near edges, not from the raw position. With srcX 10.4
    // and srcWidth 20.4, left is 10 and right is Round(30.4) = 30, while adding the raw values
    // would give 30.8 and so 31.
    const gfx::Rect rect{left, top, Round(ToSingle(left + static_cast<double>(srcWidth))),
                         Round(ToSingle(top + static_cast<double>(srcHeight)))};
    // The destination is only a point: the block keeps its size and is not stretched.
    const gfx::Point point{Round(dstX), Round(dstY)};
    CheckGraphics(RequireDevice(context.Graphics).CopyRects(source->Level0(), {&rect, 1}, dest->Level0(), {&point, 1}),
                  "Device.CopyRects");
}

bool Texture::Save(std::int32_t index, std::string_view fileNameOnly, bool useFullPath, PylTextureSaveFormat format) {
    const CoreContext& core = CoreContext::Current();
    return SaveTextureToFile(RenderContext::Current().Textures, core.Settings, SessionLog(core), index, fileNameOnly,
                             useFullPath, format);
}

// Evicts managed textures from video memory without touching the table, so slots stay loaded and
// indexes stay valid.
bool Texture::Flush() {
    try {
        CheckGraphics(RequireDevice(RenderContext::Current().Graphics).EvictManagedResources(),
                      "Device.ResourceManagerDiscardBytes");
        return true;
    } catch (...) {
        SessionLog(CoreContext::Current()).WriteErrorBlock(ErrorHeading("Texture.Flush"), {}, CurrentErrorDetails());
        return false;
    }
}

bool Texture::IsLoaded(std::int32_t index) const {
    const TextureSlot* slot = RenderContext::Current().Textures.Find(index);
    // An index out of range is logged here, while GetHandle, GetWidth and GetHeight answer it
    // quietly with null or 0.
    if (slot == nullptr) {
        SessionLog(CoreContext::Current()).Write("Error: Index passed to Texture.IsLoaded < 1 or > MaxTextures.");
        return false;
    }
    return slot->Loaded;
}

// The caller gets shared ownership, so the texture outlives a later Load or Create into the same
// slot.
std::shared_ptr<gfx::Texture> Texture::GetHandle(std::int32_t index) const {
    const TextureSlot* slot = RenderContext::Current().Textures.Find(index);
    return slot != nullptr && slot->Loaded ? slot->Texture : nullptr;
}

std::int32_t Texture::GetWidth(std::int32_t index) const {
    return GetTextureSurfaceWidth(RenderContext::Current().Textures, index);
}

std::int32_t Texture::GetHeight(std::int32_t index) const {
    return GetTextureSurfaceHeight(RenderContext::Current().Textures, index);
}

std::int32_t Texture::GetMaxTextureWidth() const {
    return RequireDevice(RenderContext::Current().Graphics).GetDeviceCaps().maxTextureWidth;
}

std::int32_t Texture::GetMaxTextureHeight() const {
    return RequireDevice(RenderContext::Current().Graphics).GetDeviceCaps().maxTextureHeight;
}

std::int32_t Texture::GetAvailableTextureMemory() const {
    // Capped before the cast so that large amounts don't turn negative: 3221225472 bytes are
    // reported as 2147483647.
    return static_cast<std::int32_t>(std::min<std::uint32_t>(
        RequireDevice(RenderContext::Current().Graphics).GetAvailableTextureMem(), 0x7FFFFFFFU));
}

}  // namespace pyl
