// Glyph drawing shared by Font and FontFader.
#pragma once

#include <cstdint>
#include <string_view>

#include "pylplatform/gfx/gfx_types.h"
#include "pylplatform/gfx/surface.h"
#include "render/font_table.h"
#include "render/render_context.h"

namespace pyl {

// Sets the blend pair, then draws each character of `text` (those below 32 skipped) through the context's
// sprite batch: the glyph's top-left corner at (Int(x), Int(y)), scaled by `scaling` from that corner, tinted with
// `color`; x starts at `x` and advances by (glyph width + spacing) x `step`.
void DrawGlyphs(RenderContext& context, const FontRecord& font, const plat::gfx::Texture& texture,
                std::string_view text, float x, float y, float spacing, plat::gfx::Vec2 scaling, float step,
                std::uint32_t color, std::int32_t sourceMode, std::int32_t destinationMode);

}  // namespace pyl
