// Text drawn in the system's fonts into a rectangle of the screen, aligned left, right or centred, over an
// optional shadow copy of itself. Drawn at once onto the device's current render target beside the sprite
// batch, inside a frame; the text is a Windows-1252 byte string.
//
// The font is the face name matched by the platform (see pylplatform/gfx/system_font.h), at the size in
// points, bold and italic as asked. AlignCenter passes the platform's centre and vertical-centre flags, and
// the platform centres vertically only single-line text, which these flags do not ask for: centred text is
// centred horizontally and aligned to the top of the rectangle, as on the platform the engine was made for.
// Its members act on the engine context of the calling thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "pylengine/export.h"
#include "pylengine/types.h"

namespace pyl {

class PYL_API Text {
public:
    // Sets the blend pair 5 / 6, then draws the shadow (when either offset is not 0) in `shadowColor` (0:
    // opaque black) into the rectangle moved by the offsets at its left and top edges only, then the text
    // in `color` into (left, top, left + width, top + height). Every edge is rounded half to even; the
    // text is clipped to its rectangle.
    void Render(float left, float top, float width, float height, std::string_view text,
                PylTextFormat formatStyle = PylTextFormat::AlignLeft, std::int32_t color = -1,
                std::string_view fontStr = "Arial", std::int32_t fontSize = 8, bool fontBold = false,
                bool fontItalic = false, float shadowXOffset = 0.0F, float shadowYOffset = 0.0F,
                std::int32_t shadowColor = 0);
};

}  // namespace pyl
