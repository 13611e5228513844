// The quit box: a Yes/No panel over the stopped game, with the mouse pointer on top; N or No returns to the
// state the box interrupted, Y or Yes ends the game.
#include "play/run_game.h"
#include "pylengine/key.h"
#include "pylengine/lib.h"
#include "pylengine/mouse.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/shape.h"
#include "pylengine/sound.h"
#include "pylengine/sprite_define.h"
#include "pylengine/text.h"
#include "pylplatform/input/key_codes.h"
#include "shell/sprite_sheet.h"

namespace vostrel {

namespace {

constexpr float kButtonWidth = 50.0F;
constexpr float kButtonHeight = 20.0F;

// Draws one button (lit while the pointer is over it); true when the pointer is over it.
bool DrawButton(pyl::PylarnEngine& engine, float x, float y) {
    const bool over = engine.Lib().CollideBoxes(x, y, kButtonWidth, kButtonHeight, engine.Mouse().X(),
                                                engine.Mouse().Y(), 2.0F, 2.0F);
    const float fill = over ? 150.0F : 50.0F;
    const float edge = over ? 50.0F : 150.0F;
    pyl::Shape& shape = engine.Shape();
    shape.RenderRectangle(x, y, x + kButtonWidth, y + kButtonHeight, 255.0F, fill, fill, fill, true);
    shape.RenderRectangle(x, y, x + kButtonWidth, y + kButtonHeight, 255.0F, edge, edge, edge, false);
    return over;
}

}  // namespace

std::int32_t ShowConfirmBox(GameState& state, float x, float y, std::string_view text) {
    pyl::PylarnEngine& engine = *state.Engine;
    pyl::Shape& shape = engine.Shape();
    std::int32_t result = 0;
    shape.ShapeStart(5, 6);
    shape.RenderRectangle(x, y, x + 200.0F, y + 100.0F, 190.0F, 50.0F, 50.0F, 50.0F, true);
    shape.RenderRectangle(x, y, x + 200.0F, y + 100.0F, 255.0F, 150.0F, 150.0F, 150.0F, false);
    // A button held down counts, so one held while the pointer moves onto a button selects it at once.
    if (DrawButton(engine, x + 34.0F, y + 60.0F) && engine.Mouse().Button1Pressed()) result = 1;
    if (DrawButton(engine, x + 114.0F, y + 60.0F) && engine.Mouse().Button1Pressed()) result = 2;
    shape.ShapeEnd();
    pyl::Text& words = engine.Text();
    words.Render(x + 49.0F, y + 63.0F, 80.0F, 20.0F, "Yes", pyl::PylTextFormat::AlignLeft, -1, "Arial", 8);
    words.Render(x + 133.0F, y + 63.0F, 80.0F, 20.0F, "No", pyl::PylTextFormat::AlignLeft, -1, "Arial", 8);
    words.Render(x, y + 15.0F, 200.0F, 20.0F, text, pyl::PylTextFormat::AlignCenter, -1, "Arial", 10);
    return result;
}

void RunQuitBox(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    PlayState& play = state.Play;
    const std::int32_t answer = ShowConfirmBox(state, 385.0F, 300.0F, "Quit this game?");
    if (play.PointerBob) {
        play.PointerBob->X(engine.Mouse().X());
        play.PointerBob->Y(engine.Mouse().Y());
        play.PointerBob->Render();
    }
    // Refusal first: with N pressed, a Yes click of the same frame is not taken and Y is not read.
    if (engine.Key().PressedOnce(plat::kKeyN) || answer == 2) {
        static_cast<void>(engine.SpriteDefine().Activate(kCrossHairSprite, kSheetCrossHairs, engine.Mouse().X(),
                                                         engine.Mouse().Y(), true));
        play.State = play.ReturnState;
        play.SubState = play.ReturnSubState;
    } else if (engine.Key().PressedOnce(plat::kKeyY) || answer == 1) {
        play.LeaveGame = true;
        state.KeepRunning = true;
        state.MusicHold = true;
        engine.Music().StopMusic();
        engine.Sound().StopAll();
        state.Log("Game quit");
    }
}

}  // namespace vostrel
