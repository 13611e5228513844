// FontFader: see pylengine/font_fader.h.
#include "pylengine/font_fader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/engine_error.h"
#include "core/session_log.h"
#include "pylengine/numeric.h"
#include "render/draw_state.h"
#include "render/font_internal.h"
#include "render/font_table.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"
#include "render/texture_table.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

constexpr std::int32_t kSrcAlpha = 5;
constexpr std::int32_t kInvSrcAlpha = 6;
constexpr std::int32_t kErrInvalidCall = 5;

// Centres the text on (X, Y) at its current scale, so it grows or shrinks around that point. The
// width is measured first with the same steps DrawGlyphs takes, including the spacing after the
// last glyph.
void DrawFadeText(RenderContext& context, const FadeText& fade) {
    const FontRecord* font = FindFont(context.Fonts, fade.FontIndex);
    const gfx::Texture* texture = font != nullptr ? SlotTextureOrNull(context.Textures, font->TextureIndex) : nullptr;
    if (texture == nullptr) return;
    float width = 0.0F;
    for (const char c : fade.Text) {
        const std::size_t g = GlyphOf(c);
        if (g != 0) width = AdvanceGlyph(width, font->Width[g], fade.Spacing, fade.Scale);
    }
    float x = ToSingle(static_cast<double>(fade.X) - static_cast<double>(width) / 2.0);
    // With Y 300, height 16 and scale 2 the top is 300 - 16 = 284.
    const std::int32_t top =
        Int(static_cast<double>(fade.Y) - static_cast<double>(font->Height) * static_cast<double>(fade.Scale) / 2.0);
    DrawGlyphs(context, *font, *texture, fade.Text, x, static_cast<float>(top), fade.Spacing, {fade.Scale, fade.Scale},
               fade.Scale, TextColor(fade.Alpha, fade.Red, fade.Green, fade.Blue), kSrcAlpha, kInvSrcAlpha);
}

}  // namespace

// The pool is a ring: each call takes the slot after the last one used and overwrites it even if
// its text is still visible. With three slots the order is 1, 2, 3, 1. Before Init the pool may be
// empty, and the text is dropped.
void FontFader::Add(std::int32_t fontIndex, std::string_view text, float x, float y, float startingScaleSize,
                    float scaleDirection, float fadeSpeed, float spacing, float red, float green, float blue) {
    if (pool_.empty()) return;
    cursor_ = cursor_ >= MaxFades() ? 1 : cursor_ + 1;
    FadeText& fade = pool_[static_cast<std::size_t>(cursor_ - 1)];
    fade.FontIndex = fontIndex;
    fade.Text = text;
    fade.X = x;
    fade.Y = y;
    fade.Scale = startingScaleSize;
    fade.ScaleDirection = scaleDirection;
    fade.FadeSpeed = fadeSpeed;
    fade.Spacing = spacing;
    fade.Red = red;
    fade.Green = green;
    fade.Blue = blue;
    // Full alpha is what makes the slot live, as Render passes over slots at 0.
    fade.Alpha = 255.0F;
}

void FontFader::Init(std::int32_t maxFades) {
    try {
        // Raised inside the try, so the caller sees no exception: the error is logged and the old
        // pool stays in use. Zero or a negative count is not an error and gives one slot.
        if (maxFades > kMaxFaderSlots) {
            throw EngineError("pylengine", kErrInvalidCall,
                              "A pool of " + std::to_string(maxFades) + " texts is more than the " +
                                  std::to_string(kMaxFaderSlots) + " a fader can hold.");
        }
        // The new pool replaces the old one only once it exists.
        std::vector<FadeText> pool(static_cast<std::size_t>(std::max(maxFades, 1)));
        pool_.swap(pool);
        // Add steps the cursor before using it, so 0 makes slot 1 the first.
        cursor_ = 0;
    } catch (...) {
        SessionLog(CoreContext::Current()).WriteErrorBlock(ErrorHeading("FontFader.Init"), {}, CurrentErrorDetails());
    }
}

void FontFader::Render() {
    RenderContext& context = RenderContext::Current();
    // Sent even when no text is live, so the blend pair is changed after each call.
    SetBlendStates(context, kSrcAlpha, kInvSrcAlpha);
    const double delta = context.Timing.Delta;
    for (FadeText& fade : pool_) {
        if (!(fade.Alpha > 0.0F)) continue;
        // FadeSpeed is alpha per millisecond: 0.255 takes a text from 255 to 0 in about 1000 ms. A
        // text whose font or texture is missing fades all the same.
        fade.Alpha = ToSingle(fade.Alpha - static_cast<double>(fade.FadeSpeed) * delta);
        if (fade.Alpha < 0.0F) {
            fade.Alpha = 0.0F;
            continue;
        }
        // Alpha and scale both move before the draw, so a text first appears one step past its
        // starting values.
        fade.Scale = ToSingle(fade.Scale + static_cast<double>(fade.ScaleDirection) * delta);
        DrawFadeText(context, fade);
    }
}

// The pointer refers into the pool and is valid only until a successful Init replaces it.
const FadeText* FontFader::Slot(std::int32_t slot) const {
    if (slot < 1 || slot > MaxFades()) return nullptr;
    return &pool_[static_cast<std::size_t>(slot - 1)];
}

}  // namespace pyl
