// Stand-ins for the title screen and sector play until they are written: the title screen shows an empty
// frame loop that the player leaves with Esc; a game ends at once in an orderly way.
#include "pylengine/key.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/scene.h"
#include "pylplatform/input/input_script.h"
#include "pylplatform/input/key_codes.h"
#include "pylplatform/window/window.h"
#include "shell/front_end.h"

namespace vostrel {

void RunTitleMenus(GameState& state) {
    state.StartGame = false;
    state.Log("Title screen");
    if (!state.Engine) return;
    pyl::PylarnEngine& engine = *state.Engine;
    const bool scripted = state.Window == nullptr || state.Window->IsHeadless();
    for (;;) {
        // A headless run whose script has ended can receive no more keys: it leaves as with Esc.
        if (plat::QuitRequested() || (scripted && plat::InputScript().QueuedFrames() == 0)) {
            state.Log("Title screen closed without Esc");
            return;
        }
        plat::PumpWindowEvents();
        engine.Scene().Begin();
        const bool leave = engine.Key().Pressed(plat::kKeyEscape);
        engine.Scene().Render();
        if (leave) break;
    }
    state.Log("Title screen left");
}

void RunGame(GameState& state) {
    state.KeepRunning = true;
}

}  // namespace vostrel
