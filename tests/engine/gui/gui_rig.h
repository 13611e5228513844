// The GUI tests' rig: a Gui on a fresh context whose image draws and click sounds are recorded through the
// context's hooks, a scripted mouse, and a bitmap font with known glyph widths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gui_state.h"
#include "pylengine/gui.h"
#include "session/engine_context.h"

namespace gui_test {

// Font 1: glyph height 16, every glyph 10 texels wide except 'B' (12) and 'W' (30); glyph g at x = 40 g.
inline void InstallFont(std::int32_t height = 16) {
    pyl::FontRecord& font = pyl::EngineContext::Current().Fonts.Fonts[1];
    font.Height = height;
    font.TextureIndex = 9;
    for (std::size_t g = 1; g < font.Width.size(); ++g) {
        font.Width[g] = 10;
        font.SrcX[g] = static_cast<std::int32_t>(40 * g);
        font.SrcY[g] = 3;
    }
    font.Width[pyl::GlyphOf('B')] = 12;
    font.Width[pyl::GlyphOf('W')] = 30;
}

struct Rig {
    pyl::Gui gui;
    std::vector<pyl::GuiDraw> draws;
    std::vector<std::int32_t> sounds;

    Rig() {
        pyl::GuiState& hooks = pyl::EngineContext::Current().Gui;
        hooks.DrawHook = [this](const pyl::GuiDraw& d) { draws.push_back(d); };
        hooks.SoundHook = [this](std::int32_t slot) { sounds.push_back(slot); };
        InstallFont();
    }

    // `lost`: the poll could not read the mouse (focus gone), so the buttons read released.
    static void Mouse(float x, float y, bool down, bool lost = false) {
        pyl::MouseState& mouse = pyl::EngineContext::Current().Input.Mouse;
        mouse.X = x;
        mouse.Y = y;
        mouse.ButtonStates[0] = down ? 0x80 : 0x00;
        mouse.ButtonsLost = lost;
    }

    // One frame with the mouse at (x, y): its draws and event.
    pyl::PylGuiEvent Frame(float x, float y, bool down, bool clicked = false, bool lost = false) {
        Mouse(x, y, down, lost);
        draws.clear();
        gui.Render(clicked);
        return gui.GetEvent();
    }

    // The draws of one texture in the last frame.
    std::vector<pyl::GuiDraw> DrawsOf(std::int32_t texture) const {
        std::vector<pyl::GuiDraw> found;
        for (const pyl::GuiDraw& d : draws) {
            if (d.Texture == texture) found.push_back(d);
        }
        return found;
    }
};

}  // namespace gui_test
