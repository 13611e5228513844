// The current engine context and the scope that installs one, and the frame services it lends the renderer: the input
// poll, the mouse cursor, the music check, the overlay's details and the halting and restarting of sound, music and
// input around a lost display device; and the sprite look-up it lends the map.
#include "session/engine_context.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/music_state.h"
#include "audio/sound_state.h"
#include "core/session_log.h"
#include "input/input_devices.h"
#include "pylengine/numeric.h"
#include "sprites/sprite_routines.h"

namespace pyl {

namespace {

// Number text of the overlay: the shortest form with up to seven significant digits (512, 512.5).
std::string SingleText(double value) {
    if (value == 0.0) return "0";  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", value);
    return text;
}

std::int32_t ActiveSpriteCount(const SpriteStore& store) {
    std::int32_t active = 0;
    for (std::int32_t sprite = 1; sprite <= store.SpriteTotal; ++sprite) {
        const auto index = static_cast<std::size_t>(sprite);
        if (index < store.SpriteRecords.size() && store.SpriteRecords[index].Enabled > 0) ++active;
    }
    return active;
}

// The tile value on layer 1 under the screen point, 0 for a vanishing tile, -1 outside the draw area.
float TileUnderPoint(const MapState& map, float x, float y) {
    if (map.TileWidth < 1 || map.TileHeight < 1) return -1.0F;
    const double right = static_cast<double>(map.ScreenX) + static_cast<double>(map.TilesAcrossToDraw) * map.TileWidth;
    const double bottom = static_cast<double>(map.ScreenY) + static_cast<double>(map.TilesDownToDraw) * map.TileHeight;
    if (x < map.ScreenX || x > right || y < map.ScreenY || y > bottom) return -1.0F;
    const std::int32_t column = Int((std::floor(map.CameraX) + x - map.ScreenX) / map.TileWidth);
    const std::int32_t row = Int((y - map.ScreenY + std::floor(map.CameraY)) / map.TileHeight);
    const MapTile* cell = map.Cell(1, column, row);
    if (cell == nullptr) return -1.0F;  // a draw area reaching past the map's edge
    return cell->RemoveWhenDone ? 0.0F : static_cast<float>(cell->Value);
}

// The overlay text after the frame rate: active sprites, the mouse and, with a map, its camera and the tile
// under the mouse.
std::string OverlayDetails() {
    const MouseState& mouse = InputContext::Current().Input.Mouse;
    const float mouseX = mouse.X;
    const float mouseY = mouse.Y;
    const std::int32_t button = IsMouseButton1Down(mouse);
    std::string text = " Sprites=" + std::to_string(ActiveSpriteCount(SpriteContext::Current().Sprites)) +
                       " Mouse=" + SingleText(mouseX) + "/" + SingleText(mouseY) + " Button=" + std::to_string(button);
    const MapState& map = MapContext::Current().Map;
    if (map.MapInitialised) {
        text += " Map= " + SingleText(std::floor(map.CameraX)) + "/" + SingleText(std::floor(map.CameraY)) +
                " Tile= " + SingleText(TileUnderPoint(map, mouseX, mouseY));
    }
    return text;
}

// The sprite record fields the map reads, lent to the map layer below the sprites.
MapSpriteView FindSpriteForMap(std::int32_t sprite) {
    const SpriteRecord* record = SpriteContext::Current().Sprites.Record(sprite);
    if (record == nullptr) return {};
    return {true,           record->X,       record->Y,       record->OriginTopLeft, record->Width,
            record->Height, record->XScaled, record->YScaled, record->Scaled};
}

void HaltMedia() {
    AudioContext& audio = AudioContext::Current();
    HaltMusicForDeviceLoss(audio.Music);
    PauseAllSounds(audio.Sound);
}

void ResumeMedia() {
    AudioContext& audio = AudioContext::Current();
    ResumeMusicAfterDeviceLoss(audio.Music);
    ResumeAllSounds(audio.Sound);
}

}  // namespace

// The frame services, the map's sprite look-up and the sound player lent to the sprites are callbacks of a
// fixed signature: like the public members, and unlike every other internal routine, they look the current
// context up themselves and hand the routines they call the parts those use.
EngineContext::EngineContext() {
    Services.PollInput = [] { PollInput(InputContext::Current().Input); };
    Services.DrawCursor = RenderMouseCursor;
    Services.CheckMusicEnd = [] {
        const CoreContext& core = CoreContext::Current();
        CheckMusicEnd(AudioContext::Current(), core.Settings, SessionLog(core));
    };
    Services.OverlayDetails = OverlayDetails;
    Services.HaltMedia = HaltMedia;
    Services.ResumeMedia = ResumeMedia;
    Services.ReleaseInput = [] { ReleaseDirectInput(InputContext::Current().Input); };
    Services.RestartInput = [] {
        return InitDirectInput(InputContext::Current().Input, RenderContext::Current().Device,
                               SessionLog(CoreContext::Current()));
    };
    FindSprite = FindSpriteForMap;
    PlaySound = [](std::int32_t slot) { PlaySoundBufferAt(AudioContext::Current().Sound, slot, false, 0); };
}

namespace {

// The context a ContextScope installed on this thread; null while none is in place.
thread_local EngineContext* installedContext = nullptr;

EngineContext& OwnContext() {
    thread_local EngineContext context;
    return context;
}

}  // namespace

EngineContext& EngineContext::Current() {
    EngineContext* const installed = installedContext;
    return installed != nullptr ? *installed : OwnContext();
}

ContextScope::ContextScope(EngineContext& context) : previous_(installedContext) {
    installedContext = &context;
}

ContextScope::~ContextScope() {
    installedContext = previous_;
}

// Each layer reaches its part of the context through its own Current(); all of them are this thread's
// current context.
CoreContext& CoreContext::Current() {
    return EngineContext::Current();
}
RenderContext& RenderContext::Current() {
    return EngineContext::Current();
}
InputContext& InputContext::Current() {
    return EngineContext::Current();
}
SpriteContext& SpriteContext::Current() {
    return EngineContext::Current();
}
MapContext& MapContext::Current() {
    return EngineContext::Current();
}
AudioContext& AudioContext::Current() {
    return EngineContext::Current();
}
SceneryContext& SceneryContext::Current() {
    return EngineContext::Current();
}
GuiContext& GuiContext::Current() {
    return EngineContext::Current();
}

}  // namespace pyl
