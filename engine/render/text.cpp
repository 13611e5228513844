// Text: see pylengine/text.h.
#include "pylengine/text.h"

#include <memory>
#include <string>

#include "core/engine_error.h"
#include "pylengine/numeric.h"
#include "pylplatform/gfx/system_font.h"
#include "render/draw_state.h"
#include "render/graphics_objects.h"
#include "render/render_context.h"

namespace pyl {

namespace gfx = plat::gfx;

namespace {

// Source and destination modes of ordinary alpha blending, handed to SetBlendStates before the
// text is drawn.
constexpr std::int32_t kSrcAlpha = 5;
constexpr std::int32_t kInvSrcAlpha = 6;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000U;

// Left and any value without a case of its own take the default. Only AlignCenter centres
// vertically as well as across.
std::uint32_t FormatFlags(PylTextFormat style) {
    switch (style) {
        case PylTextFormat::AlignRight:
            return gfx::kTextRight;
        case PylTextFormat::AlignCenter:
            return gfx::kTextCenter | gfx::kTextVCenter;
        default:
            return gfx::kTextLeft | gfx::kTextTop;
    }
}

}  // namespace

void Text::Render(float left, float top, float width, float height, std::string_view text, PylTextFormat formatStyle,
                  std::int32_t color, std::string_view fontStr, std::int32_t fontSize, bool fontBold, bool fontItalic,
                  float shadowXOffset, float shadowYOffset, std::int32_t shadowColor) {
    const float right = left + width;
    const float bottom = top + height;
    RenderContext& context = RenderContext::Current();
    // The pair goes through the shared cache, so nothing is sent to the device when the last draw
    // used the same modes.
    SetBlendStates(context, kSrcAlpha, kInvSrcAlpha);
    // Zero stands for "no colour given" and becomes opaque black, so a shadow colour of 0 can't
    // ask for a transparent shadow.
    const std::uint32_t shadow = shadowColor == 0 ? kOpaqueBlack : static_cast<std::uint32_t>(shadowColor);

    gfx::SystemFontDesc desc;
    desc.faceName = fontStr;
    desc.pointSize = fontSize;
    desc.bold = fontBold;
    desc.italic = fontItalic;
    const std::shared_ptr<gfx::SystemFont> font = gfx::SystemFont::Get(desc);
    // Without a font the call throws before anything is drawn; the blend pair is already set by
    // then.
    if (!font) throw EngineError("pylengine", kErrObjectNotSet, "No system font could be loaded.");
    const std::uint32_t format = FormatFlags(formatStyle);

    std::shared_ptr<gfx::Surface> target;
    CheckGraphics(RequireDevice(context.Graphics).GetRenderTarget(target), "Device.GetRenderTarget");
    // A shadow needs at least one offset other than zero. It is drawn first so that the text lies
    // over it.
    if (shadowXOffset != 0.0F || shadowYOffset != 0.0F) {
        const gfx::Rect shadowRect{Round(left + shadowXOffset), Round(top + shadowYOffset), Round(right),
                                   Round(bottom)};
        font->Draw(*target, text, shadowRect, format, shadow);
    }
    // The cast keeps the bits of the signed colour: -1 becomes 0xFFFFFFFF, opaque white.
    font->Draw(*target, text, {Round(left), Round(top), Round(right), Round(bottom)}, format,
               static_cast<std::uint32_t>(color));
}

}  // namespace pyl
