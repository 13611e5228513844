// The chrome of every frame of sector play: Esc and the function keys at the frame head; the edge texts,
// the music rotation, the seekers' flight sound and the screenshot key at the frame end.
#include <string>

#include "actors/sector_actors.h"
#include "play/run_game.h"
#include "pylengine/key.h"
#include "pylengine/lib.h"
#include "pylengine/mouse.h"
#include "pylengine/music.h"
#include "pylengine/pylarn_engine.h"
#include "pylengine/sound.h"
#include "pylplatform/input/key_codes.h"
#include "shell/screen_chrome.h"

namespace vostrel {

namespace {}  // namespace

void StepGameKeys(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    PlayState& play = state.Play;
    // Held, not pressed once: Esc still down after a refusal opens the box again.
    if (engine.Key().Pressed(plat::kKeyEscape) && play.State != PlayStateId::Escape &&
        play.State != PlayStateId::GameOver) {
        play.ReturnState = play.State;
        play.ReturnSubState = play.SubState;
        // Below both buttons, so a mouse button still held from firing answers nothing.
        engine.Mouse().X(512.0F);
        engine.Mouse().Y(400.0F);
        play.State = PlayStateId::Escape;
        state.Log("Play state: " + std::string(PlayStateName(play.State)));
    }
    StepFunctionKeys(state);
}

std::int32_t DrawPlayTrack(GameState& state) {
    const pyl::Lib& lib = state.Engine->Lib();
    // Of tracks 2 to 5 at most two are excluded, so the draw ends.
    std::int32_t track = 0;
    do {
        track = lib.GetNumber(2, 5);
    } while (track == state.Tracks.CurTrack || track == state.Tracks.PrevTrack);
    return track;
}

void DrawGameFrameEnd(GameState& state) {
    pyl::PylarnEngine& engine = *state.Engine;
    if (state.Play.State != PlayStateId::Escape) {
        DrawCodesLine(state);
        DrawHintLine(state);
        if (!state.MusicHold) {
            if (!engine.Music().IsPlaying()) {
                PlayTrack(engine.Music(), state.Tracks, state.Volumes.Music, DrawPlayTrack(state), false);
            }
            DrawSongLine(state, !state.Sector.FirstSector);
        }
    }
    if (state.Sector.SeekerCount == 0) engine.Sound().StopSound(kSoundSeekerFlying);
    StepScreenshotKey(state);
}

}  // namespace vostrel
