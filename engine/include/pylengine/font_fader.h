// Texts in a bitmap font that fade out while they grow or shrink: a pool of slots that Add fills in turn
// (the oldest text gives way once the pool has cycled) and Render steps and draws once per frame.
// Its members act on the engine context of the calling thread (fonts, Delta, the sprite batch).
//
// Each text is centred on its point: its width counts (glyph width + spacing) x scale for every character,
// the spacing after the last one included, and its top edge is Int(y - font height x scale / 2).
// Characters below 32 are skipped. A text whose font index lies outside 1 to 16, or whose font's texture
// slot is empty, fades as usual but is not drawn; Add before Init does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pylengine/export.h"

namespace pyl {

// The most slots a fader's pool may have.
inline constexpr std::int32_t kMaxFaderSlots = 65536;

struct FadeText {
    float X = 0.0F;  // the point the text is centred on
    float Y = 0.0F;
    std::int32_t FontIndex = 0;
    std::string Text;
    float Scale = 0.0F;           // current scale of the glyphs
    float ScaleDirection = 0.0F;  // change of Scale per millisecond
    float Alpha = 0.0F;           // 255 when added; a slot whose Alpha is 0 holds no live text
    float FadeSpeed = 0.0F;       // loss of Alpha per millisecond
    float Spacing = 0.0F;         // extra pixels after each glyph, before scaling
    float Red = 0.0F;
    float Green = 0.0F;
    float Blue = 0.0F;
};

class PYL_API FontFader {
public:
    // Puts a text at full opacity into the slot after the one written last (after the last slot: slot 1),
    // whether or not the text there is still fading.
    void Add(std::int32_t fontIndex, std::string_view text, float x, float y, float startingScaleSize,
             float scaleDirection, float fadeSpeed = 0.1F, float spacing = 2.0F, float red = 255.0F,
             float green = 255.0F, float blue = 255.0F);
    // Makes a pool of `maxFades` empty slots (1 when below 1). A count above kMaxFaderSlots, or a pool that
    // cannot be made, is refused with the block "Error: (FontFader.Init)" in the log; the old pool stays.
    void Init(std::int32_t maxFades = 20);
    // Sets the blend pair 5 / 6, then for every live slot in order: Alpha -= FadeSpeed x Delta; below 0 the
    // text ends (Alpha 0, not drawn); otherwise Scale += ScaleDirection x Delta and the text is drawn,
    // tinted with Int of its alpha and colour (each kept to 0 to 255).
    void Render();

    [[nodiscard]] std::int32_t MaxFades() const { return static_cast<std::int32_t>(pool_.size()); }
    // Slot 1 to MaxFades; null outside.
    [[nodiscard]] const FadeText* Slot(std::int32_t slot) const;

private:
    std::vector<FadeText> pool_;  // slot n at pool_[n - 1]
    std::int32_t cursor_ = 0;     // the slot Add wrote last; 0 after Init
};

}  // namespace pyl
