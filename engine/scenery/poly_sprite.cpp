// PolySprite: see pylengine/poly_sprite.h. Each object owns its quad table and the vertex scratch of its
// draws; a quad is cut into a mesh of cells, each drawn as a two-triangle strip from user memory.
#include "pylengine/poly_sprite.h"

#include <array>
#include <cstdint>
#include <exception>
#include <vector>

#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"
#include "scenery/scenery_state.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// Corners run top left, top right, bottom left, bottom right. A triangle strip needs this zigzag
// order, and the coordinate arrays in DrawQuad follow it.
constexpr std::size_t kCorners = 4;
// Data accepts ids 1 to 10 and maps them to indexes 0 to 9, so a record's Data array must hold at
// least this many values.
constexpr std::int32_t kDataSlots = 10;

// A colour from four fractions component / 255, each rounded to 8 bits.
std::uint32_t ColorFromComponents(float alpha, float red, float green, float blue) {
    const auto channel = [](float component) {
        const float fraction = ClampComponent(component) / 255.0F;
        // Adding a half before the cast, which cuts off the fraction, rounds to the nearest whole:
        // 127.6 becomes 128.
        return static_cast<std::uint32_t>(fraction * 255.0F + 0.5F);
    };
    // Alpha takes the top byte, then red, green and blue: 255, 255, 0, 0 gives 0xFFFF0000.
    return (channel(alpha) << 24U) | (channel(red) << 16U) | (channel(green) << 8U) | channel(blue);
}

// DrawRecord passes only the packed Color, so this has to follow a change to a component.
void UpdateColor(PolyQuadRecord& quad) {
    quad.Color = ColorFromComponents(quad.Alpha, quad.Red, quad.Green, quad.Blue);
}

// Blends position and texture coordinates; the remaining fields are copied from `a`. That suffices
// because DrawQuad gives all four corners the same colour and the same fourth coordinate.
gfx::TlVertex Lerp(const gfx::TlVertex& a, const gfx::TlVertex& b, float f) {
    gfx::TlVertex v = a;
    v.x = a.x + f * (b.x - a.x);
    v.y = a.y + f * (b.y - a.y);
    v.z = a.z + f * (b.z - a.z);
    v.u = a.u + f * (b.u - a.u);
    v.v = a.v + f * (b.v - a.v);
    return v;
}

float Floor(float value) {
    return static_cast<float>(Int(value));
}

}  // namespace

struct PolySprite::State {
    std::vector<PolyQuadRecord> Quads;  // quad i at index i - 1
    // The corners of the quad being drawn. MeshPoint reads them, so DrawQuad fills them before the
    // first cell, and the next quad overwrites them.
    std::array<gfx::TlVertex, kCorners> Corners{};
    // Scratch for one cell's strip, refilled before each draw call.
    std::array<gfx::TlVertex, kCorners> Cell{};

    // Numbers start at 1, and before Init the table is empty, so the answer is then null for any
    // number. Init replaces the table, which leaves pointers obtained earlier dangling.
    PolyQuadRecord* Find(std::int32_t index) {
        if (index < 1 || index > static_cast<std::int32_t>(Quads.size())) return nullptr;
        return &Quads[static_cast<std::size_t>(index - 1)];
    }

    // A mesh point of the unit square: along the top and bottom edges at s, then between them at t.
    gfx::TlVertex MeshPoint(float s, float t) const {
        // With corner x values 0, 100, 0 and 200, the point s 0.5, t 0.5 blends 50 on the top edge
        // with 100 on the bottom edge to give 75.
        return Lerp(Lerp(Corners[0], Corners[1], s), Lerp(Corners[2], Corners[3], s), t);
    }

    // Draws the quad whose corner positions are given rounded down, with a texture of the render context's
    // table, through its device and blend cache.
    void DrawQuad(RenderContext& render, std::int32_t textureIndex, std::int32_t srcX, std::int32_t srcY,
                  std::int32_t width, std::int32_t height, const std::array<float, kCorners>& pixelX,
                  const std::array<float, kCorners>& pixelY, std::uint32_t color, std::int32_t quality,
                  std::int32_t sourceMode, std::int32_t destinationMode) {
        // This comes before the texture checks, so even a quad that is then skipped changes the
        // blend states.
        SetBlendStates(render, sourceMode, destinationMode);
        const TextureSlot* slot = render.Textures.Find(textureIndex);
        if (slot == nullptr || !slot->Texture) return;
        const double texWidth = slot->Texture->Width();
        const double texHeight = slot->Texture->Height();
        // The sizes are divisors below, so a texture without a usable size is left out.
        if (texWidth < 1.0 || texHeight < 1.0) return;
        gfx::Device& device = RequireDevice(render.Graphics);
        CheckGraphics(device.SetTexture(0, slot->Texture), "Device.SetTexture");
        CheckGraphics(device.SetVertexShader(gfx::kFvfTlVertex), "Device.SetVertexShader");
        // Pixels become fractions of the texture: srcX 32 and width 64 on a 128 pixel texture give
        // 0.25 and 0.75. Adding in double keeps srcX plus width from overflowing.
        const auto left = ToSingle(srcX / texWidth);
        const auto top = ToSingle(srcY / texHeight);
        const auto right = ToSingle((static_cast<double>(srcX) + width) / texWidth);
        const auto bottom = ToSingle((static_cast<double>(srcY) + height) / texHeight);
        const std::array<float, kCorners> u{left, right, left, right};
        const std::array<float, kCorners> v{top, top, bottom, bottom};
        for (std::size_t k = 0; k < kCorners; ++k) Corners[k] = {pixelX[k], pixelY[k], 0.0F, 1.0F, color, u[k], v[k]};
        // A quality of 0 or less draws nothing, though the blend states, texture and vertex format
        // are already set.
        if (quality <= 0) return;
        // A double divisor keeps i / n from being an integer division, which would give 0 for each
        // i below quality.
        const auto n = static_cast<double>(quality);
        // Quality n costs n * n draw calls: 4 makes 16 cells and 32 triangles. Finer cells reduce
        // the texture kink that two large triangles show along their shared diagonal when the quad
        // is not a parallelogram. Neighbouring cells compute their common edge from the same
        // fraction, so they meet without cracks.
        for (std::int32_t i = 0; i < quality; ++i) {
            const float s0 = ToSingle(i / n);
            const float s1 = ToSingle((i + 1) / n);
            for (std::int32_t j = 0; j < quality; ++j) {
                const float t0 = ToSingle(j / n);
                const float t1 = ToSingle((j + 1) / n);
                Cell[0] = MeshPoint(s0, t0);
                Cell[1] = MeshPoint(s1, t0);
                Cell[2] = MeshPoint(s0, t1);
                Cell[3] = MeshPoint(s1, t1);
                CheckGraphics(device.DrawPrimitiveUp(gfx::kPrimTriangleStrip, 2, Cell), "Device.DrawPrimitiveUP");
            }
        }
    }

    // Uses the rounded corner positions, not the exact ones, and does not look at Enabled; the
    // callers do that.
    void DrawRecord(RenderContext& render, const PolyQuadRecord& quad) {
        DrawQuad(render, quad.Texture, quad.SrcX, quad.SrcY, quad.Width, quad.Height, quad.PixelX, quad.PixelY,
                 quad.Color, quad.PolyQuality, quad.SourceMode, quad.DestinationMode);
    }
};

namespace {

// Closes the sprite batch and lets the vertex alpha modulate the texture's while it lives; then puts the
// default alpha operation back, reopens the batch and resets the blend cache, also when a draw raised.
class VertexDrawBracket {
public:
    explicit VertexDrawBracket(RenderContext& render) : render_(render) {
        // The batch has to be open at this point, since it is ended here and begun again by the
        // destructor.
        CheckGraphics(RequireSpriteBatch(render_.Graphics).End(), "Sprite.End");
        CheckGraphics(RequireDevice(render_.Graphics).SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopModulate),
                      "Device.SetTextureStageState");
    }
    // Destructors are noexcept by default, and a failed check in the normal path would then end
    // the program instead of reaching the caller.
    ~VertexDrawBracket() noexcept(false) {
        // Raising a second error while the first unwinds the stack would terminate the program.
        // This branch therefore tests the pointers itself and ignores the results of the calls.
        if (std::uncaught_exceptions() > 0) {
            // Best effort on the way out of a failed draw: the first error is the one reported.
            GraphicsObjects& graphics = render_.Graphics;
            if (graphics.Direct3DDevice8) {
                graphics.Direct3DDevice8->SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopSelectArg1);
            }
            if (graphics.SpriteBatch) graphics.SpriteBatch->Begin();
            ResetBlendStateCache(render_.BlendCache);
            return;
        }
        CheckGraphics(RequireDevice(render_.Graphics).SetTextureStageState(0, gfx::kTssAlphaOp, gfx::kTopSelectArg1),
                      "Device.SetTextureStageState");
        CheckGraphics(RequireSpriteBatch(render_.Graphics).Begin(), "Sprite.Begin");
        // The cache may no longer match the device once the batch has been reopened, so the next
        // SetBlendStates must not rely on the old entries.
        ResetBlendStateCache(render_.BlendCache);
    }
    // A copy would run the closing steps a second time and begin a batch that is already open.
    VertexDrawBracket(const VertexDrawBracket&) = delete;
    VertexDrawBracket& operator=(const VertexDrawBracket&) = delete;

private:
    RenderContext& render_;
};

}  // namespace

// The state exists from construction on, but its table stays empty until Init, so calls by quad
// number do nothing or answer zero or false.
PolySprite::PolySprite() : state_(std::make_unique<State>()) {}
PolySprite::~PolySprite() = default;
// A moved-from object has no state left; it may only be destroyed or assigned to, because the
// other methods use state_ without a check.
PolySprite::PolySprite(PolySprite&&) noexcept = default;
PolySprite& PolySprite::operator=(PolySprite&&) noexcept = default;

void PolySprite::AddToPos(std::int32_t index, float xDir, float yDir, bool withDelta) {
    PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr) return;
    const float delta = RenderContext::Current().Timing.Delta;
    // With withDelta the direction is scaled by the context's Delta: 100 at a Delta of 0.02 moves
    // the corners by 2.
    const float dx = withDelta ? xDir * delta : xDir;
    const float dy = withDelta ? yDir * delta : yDir;
    for (std::size_t k = 0; k < kCorners; ++k) {
        // The exact position accumulates apart from the rounded one, so small moves are not lost.
        // Steps of 0.4 from 10 give 10.4, 10.8 and 11.2, drawn at 10, 10 and 11; adding to the
        // rounded value would stay at 10 for ever.
        quad->X[k] = quad->X[k] + dx;
        quad->PixelX[k] = Floor(quad->X[k]);
        quad->Y[k] = quad->Y[k] + dy;
        quad->PixelY[k] = Floor(quad->Y[k]);
    }
}

// An unknown quad or id answers 0, the same as a stored 0.
float PolySprite::Data(std::int32_t index, std::int32_t id) const {
    const PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr || id < 1 || id > kDataSlots) return 0.0F;
    return quad->Data[static_cast<std::size_t>(id - 1)];
}

void PolySprite::Data(std::int32_t index, std::int32_t id, float value) {
    PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr || id < 1 || id > kDataSlots) return;
    quad->Data[static_cast<std::size_t>(id - 1)] = value;
}

// Draws straight from the arguments without touching the quad table, so it works before Init.
// Points 1 to 4 follow the corner order: top left, top right, bottom left, bottom right.
void PolySprite::RenderQuad(std::int32_t textureIndex, std::int32_t textureSrcX, std::int32_t textureSrcY,
                            std::int32_t textureWidth, std::int32_t textureHeight, float x1, float y1, float x2,
                            float y2, float x3, float y3, float x4, float y4, float alpha, float r, float g, float b,
                            std::int32_t polyQuality, std::int32_t sourceMode, std::int32_t destinationMode) {
    RenderContext& render = RenderContext::Current();
    // The bracket needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the draw.
    const VertexDrawBracket bracket(render);
    state_->DrawQuad(render, textureIndex, textureSrcX, textureSrcY, textureWidth, textureHeight,
                     {Floor(x1), Floor(x2), Floor(x3), Floor(x4)}, {Floor(y1), Floor(y2), Floor(y3), Floor(y4)},
                     ColorFromComponents(alpha, r, g, b), polyQuality, sourceMode, destinationMode);
}

// Replaces the whole table with fresh records, at least one even for 0 or a negative total. The
// new table is built before the swap, so a failed allocation leaves the old quads in place.
void PolySprite::Init(std::int32_t total) {
    std::vector<PolyQuadRecord> quads(static_cast<std::size_t>(total < 1 ? 1 : total));
    state_->Quads.swap(quads);
}

void PolySprite::Alpha(std::int32_t index, float value) {
    PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr) return;
    quad->Alpha = ClampComponent(value);
    UpdateColor(*quad);
}

float PolySprite::Alpha(std::int32_t index) const {
    const PolyQuadRecord* quad = state_->Find(index);
    return quad != nullptr ? quad->Alpha : 0.0F;
}

std::int32_t PolySprite::PolyQuality(std::int32_t index) const {
    const PolyQuadRecord* quad = state_->Find(index);
    return quad != nullptr ? quad->PolyQuality : 0;
}

// Any value is stored as given; one below 1 makes DrawQuad draw no cells.
void PolySprite::PolyQuality(std::int32_t index, std::int32_t value) {
    if (PolyQuadRecord* quad = state_->Find(index)) quad->PolyQuality = value;
}

bool PolySprite::Enabled(std::int32_t index) const {
    const PolyQuadRecord* quad = state_->Find(index);
    return quad != nullptr && quad->Enabled;
}

void PolySprite::Enabled(std::int32_t index, bool value) {
    if (PolyQuadRecord* quad = state_->Find(index)) quad->Enabled = value;
}

// Stored for the next draw, where DrawQuad applies the pair before looking up the texture.
void PolySprite::SetRenderState(std::int32_t index, std::int32_t srcMode, std::int32_t dstMode) {
    PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr) return;
    quad->SourceMode = srcMode;
    quad->DestinationMode = dstMode;
}

void PolySprite::SetRGB(std::int32_t index, float red, float green, float blue) {
    PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr) return;
    quad->Red = ClampComponent(red);
    quad->Green = ClampComponent(green);
    quad->Blue = ClampComponent(blue);
    UpdateColor(*quad);
}

// Here `index` picks the quad and `quad` picks its corner, 1 to 4.
float PolySprite::X(std::int32_t index, std::int32_t quad) const {
    const PolyQuadRecord* record = state_->Find(index);
    if (record == nullptr || quad < 1 || quad > 4) return 0.0F;
    return record->X[static_cast<std::size_t>(quad - 1)];
}

void PolySprite::X(std::int32_t index, std::int32_t quad, float value) {
    PolyQuadRecord* record = state_->Find(index);
    if (record == nullptr || quad < 1 || quad > 4) return;
    record->X[static_cast<std::size_t>(quad - 1)] = value;
    // Drawing reads only PixelX, so it has to be updated together with X.
    record->PixelX[static_cast<std::size_t>(quad - 1)] = Floor(value);
}

// Both setters check the numbers themselves, so an invalid quad or corner changes neither
// coordinate.
void PolySprite::SetXY(std::int32_t index, std::int32_t quad, float xPos, float yPos) {
    X(index, quad, xPos);
    Y(index, quad, yPos);
}

float PolySprite::Y(std::int32_t index, std::int32_t quad) const {
    const PolyQuadRecord* record = state_->Find(index);
    if (record == nullptr || quad < 1 || quad > 4) return 0.0F;
    return record->Y[static_cast<std::size_t>(quad - 1)];
}

void PolySprite::Y(std::int32_t index, std::int32_t quad, float value) {
    PolyQuadRecord* record = state_->Find(index);
    if (record == nullptr || quad < 1 || quad > 4) return;
    record->Y[static_cast<std::size_t>(quad - 1)] = value;
    record->PixelY[static_cast<std::size_t>(quad - 1)] = Floor(value);
}

// Only the texture number is kept and it is looked up at each draw, so the slot may be filled or
// replaced later. The source rectangle is not checked against the texture; one reaching past its
// edge gives coordinates above 1.
void PolySprite::SetTexture(std::int32_t index, std::int32_t srcTexture, std::int32_t srcX, std::int32_t srcY,
                            std::int32_t width, std::int32_t height, std::int32_t polyQuality, bool enabled) {
    PolyQuadRecord* quad = state_->Find(index);
    if (quad == nullptr) return;
    quad->Texture = srcTexture;
    quad->SrcX = srcX;
    quad->SrcY = srcY;
    quad->Width = width;
    quad->Height = height;
    quad->PolyQuality = polyQuality;
    quad->Enabled = enabled;
}

// One bracket spans the whole loop, so the batch is closed and reopened once and not per quad.
// Quads are drawn in table order.
void PolySprite::RenderAll() {
    RenderContext& render = RenderContext::Current();
    const VertexDrawBracket bracket(render);
    for (const PolyQuadRecord& quad : state_->Quads) {
        if (quad.Enabled) state_->DrawRecord(render, quad);
    }
}

void PolySprite::Render(std::int32_t index) {
    const PolyQuadRecord* quad = state_->Find(index);
    // Returning before the bracket is made leaves the batch and the blend cache alone when there
    // is nothing to draw.
    if (quad == nullptr || !quad->Enabled) return;
    RenderContext& render = RenderContext::Current();
    const VertexDrawBracket bracket(render);
    state_->DrawRecord(render, *quad);
}

}  // namespace pyl
