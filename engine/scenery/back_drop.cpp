// BackDrop: see pylengine/back_drop.h. The 64 backdrops live in the scenery part of the engine context;
// Render writes the 2D terms of the context's SpriteTransform for each tile.
#include "pylengine/back_drop.h"

#include <cstdint>

#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "scenery/scenery_state.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// Render hands only the packed Color to the draw call, so a setter that changes a component must
// call this afterwards or the change stays invisible.
void UpdateColor(BackDropRecord& drop) {
    drop.Color = PackFloorColor(drop.Alpha, drop.Red, drop.Green, drop.Blue);
}

// The product is formed in double because two 32-bit factors can exceed the 32-bit range: 2048
// times 2,000,000 is 4,096,000,000, above the limit of 2,147,483,647.
std::int32_t Product(std::int32_t a, std::int32_t b) {
    return SaturateToInt32(static_cast<double>(a) * b);
}

}  // namespace

// Tile and total sizes are read from the texture table here and not again, so the texture slot has
// to be filled before this call. X and Y keep their values.
void BackDrop::Configure(std::int32_t index, std::int32_t texture, std::int32_t across, std::int32_t down, float alpha,
                         float r, float g, float b, float xScale, float yScale, float xSkew, bool originTopLeft,
                         std::int32_t addAmount) {
    BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (drop == nullptr) return;
    drop->Texture = texture;
    // The last column and row numbers are inclusive bounds for Render's loops: 3 across gives 2,
    // so columns 0 to 2 are drawn, and 0 across gives -1, which draws none. Subtracting in double
    // keeps the lowest 32-bit value from overflowing.
    drop->LastColumn = SaturateToInt32(static_cast<double>(across) - 1.0);
    drop->LastRow = SaturateToInt32(static_cast<double>(down) - 1.0);
    drop->Alpha = alpha;
    drop->Red = r;
    drop->Green = g;
    drop->Blue = b;
    UpdateColor(*drop);
    drop->XScaled = xScale;
    drop->YScaled = yScale;
    drop->XSkew = xSkew;
    drop->AddAmount = addAmount;
    drop->OriginTopLeft = originTopLeft;
    const TextureTable& textures = RenderContext::Current().Textures;
    // Both sizes are 0 for an empty slot or a number outside the table, and Render then returns
    // early.
    drop->TileWidth = GetTextureSurfaceWidth(textures, texture);
    drop->TileHeight = GetTextureSurfaceHeight(textures, texture);
    // These totals are before scaling: ten tiles of 64 pixels give a Width of 640 whatever XScaled
    // is.
    drop->Width = Product(drop->TileWidth, across);
    drop->Height = Product(drop->TileHeight, down);
    // Configuring puts the blend pair back to the alpha defaults, so SetRenderState has to come
    // after Configure to have an effect.
    drop->SourceMode = kScenerySourceAlpha;
    drop->DestinationMode = kSceneryInverseSourceAlpha;
}

void BackDrop::SetRenderState(std::int32_t index, std::int32_t sourceMode, std::int32_t destinationMode) {
    BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (drop == nullptr) return;
    // The modes are only stored; Render passes them to SetBlendStates on its next run.
    drop->SourceMode = sourceMode;
    drop->DestinationMode = destinationMode;
}

void BackDrop::SetRGB(std::int32_t index, float r, float g, float b) {
    BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (drop == nullptr) return;
    drop->Red = ClampComponent(r);
    drop->Green = ClampComponent(g);
    drop->Blue = ClampComponent(b);
    UpdateColor(*drop);
}

PylRGB BackDrop::GetRGB(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (drop == nullptr) return {};
    return {drop->Red, drop->Green, drop->Blue};
}

// Lays the tiles out row by row through the sprite batch. The source rectangle and matrix terms it
// writes belong to the shared context and stay there after it returns.
void BackDrop::Render(std::int32_t index) {
    const BackDropRecord* found = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (found == nullptr) return;
    const BackDropRecord& drop = *found;
    RenderContext& context = RenderContext::Current();
    // Configured on an empty slot (or never): there is no tile size to lay out, and nothing changes.
    if (drop.TileWidth < 1 || drop.TileHeight < 1) return;
    SetBlendStates(context, drop.SourceMode, drop.DestinationMode);
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    if (drop.OriginTopLeft) {
        startX = Int(drop.X);
        startY = Int(drop.Y);
    } else {
        // X and Y name the centre here, so half the scaled width and half the total shear are
        // taken off. With X 400, Width 640, XScaled 1, Height 480 and XSkew 0.5 the start is 400 -
        // 320 - 120 = -40. The last subtraction is done in double to stay clear of 32-bit
        // overflow.
        startX = SaturateToInt32(
            static_cast<double>(Int(ToSingle(drop.X - drop.XScaled * static_cast<float>(drop.Width) / 2.0F))) -
            Int(ToSingle(drop.XSkew * static_cast<float>(drop.Height) / 2.0F)));
        startY = Int(ToSingle(drop.Y - drop.YScaled * static_cast<float>(drop.Height) / 2.0F));
    }
    // Steps are whole pixels while the matrix keeps the exact scale: a 33 pixel tile at 1.5 is
    // 49.5 wide but steps by 49. They are 64-bit because they get multiplied by column and row
    // numbers.
    const std::int64_t stepX = Int(drop.XScaled * static_cast<float>(drop.TileWidth));
    const std::int64_t stepY = Int(drop.YScaled * static_cast<float>(drop.TileHeight));
    // Each row starts one tile width of shear further along, so rows of square tiles join.
    const std::int64_t rowShift = Int(drop.XSkew * static_cast<float>(drop.TileWidth));
    context.DrawArgs.SrcRect = {0, 0, drop.TileWidth, drop.TileHeight};
    auto& m = context.Skew.M;
    // Points are row vectors, so m[1][0] adds XSkew times y to x, and row 3 holds the translation.
    // With XSkew 0.5, the bottom edge of a 64 pixel tile moves 32 to the right, which equals
    // rowShift for a square tile.
    m[0][0] = drop.XScaled;
    m[0][1] = 0.0F;
    m[1][0] = drop.XSkew;
    m[1][1] = drop.YScaled;
    // The texture number runs on across rows. From texture 5 with AddAmount 1 and three columns,
    // row 0 uses 5, 6, 7 and row 1 uses 8, 9, 10; AddAmount 0 repeats one texture.
    std::int64_t slot = drop.Texture;
    for (std::int64_t r = 0; r <= drop.LastRow; ++r) {
        for (std::int64_t c = 0; c <= drop.LastColumn; ++c, slot += drop.AddAmount) {
            const gfx::Texture* texture =
                SlotTextureOrNull(context.Textures, SaturateToInt32(static_cast<double>(slot)));
            // A missing texture leaves a gap of one tile; the loop header still advances the
            // number, so later tiles keep their textures.
            if (texture == nullptr) continue;
            // For stepX 64, rowShift 32 and startX 10, column 2 of row 1 lands at 128 + 32 + 10 =
            // 170.
            m[3][0] = static_cast<float>(stepX * c + rowShift * r + startX);
            m[3][1] = static_cast<float>(stepY * r + startY);
            gfx::Matrix4 matrix;
            matrix.m = m;
            CheckGraphics(
                RequireSpriteBatch(context.Graphics)
                    .DrawTransform(texture, &context.DrawArgs.SrcRect, matrix, static_cast<std::uint32_t>(drop.Color)),
                "SpriteBatch.DrawTransform");
        }
    }
}

// Gives the unscaled height stored by Configure; a later change of YScaled does not alter it.
std::int32_t BackDrop::Height(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->Height : 0;
}

std::int32_t BackDrop::Width(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->Width : 0;
}

// A negative scale is stored as 0, which makes the row step 0 as well.
void BackDrop::YScaled(std::int32_t index, float value) {
    if (BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index))
        drop->YScaled = value < 0.0F ? 0.0F : value;
}

void BackDrop::XScaled(std::int32_t index, float value) {
    if (BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index))
        drop->XScaled = value < 0.0F ? 0.0F : value;
}

void BackDrop::Alpha(std::int32_t index, float value) {
    BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (drop == nullptr) return;
    drop->Alpha = ClampComponent(value);
    UpdateColor(*drop);
}

float BackDrop::Alpha(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->Alpha : 0.0F;
}

// An answer of 0 can mean an unknown number as well as a backdrop placed at 0.
float BackDrop::Y(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->Y : 0.0F;
}

float BackDrop::X(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->X : 0.0F;
}

void BackDrop::Y(std::int32_t index, float value) {
    if (BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index)) drop->Y = value;
}

void BackDrop::X(std::int32_t index, float value) {
    if (BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index)) drop->X = value;
}

// OriginTopLeft decides in Render whether this point is the top left corner or the centre.
void BackDrop::SetXY(std::int32_t index, float xPos, float yPos) {
    BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    if (drop == nullptr) return;
    drop->X = xPos;
    drop->Y = yPos;
}

float BackDrop::XScaled(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->XScaled : 0.0F;
}

float BackDrop::XSkew(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->XSkew : 0.0F;
}

// The value is the sideways shift per pixel of height and may be negative. With a centred origin
// it also moves the starting x.
void BackDrop::XSkew(std::int32_t index, float value) {
    if (BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index)) drop->XSkew = value;
}

float BackDrop::YScaled(std::int32_t index) const {
    const BackDropRecord* drop = SceneryContext::Current().Scenery.BackDrops.Find(index);
    return drop != nullptr ? drop->YScaled : 0.0F;
}

}  // namespace pyl
