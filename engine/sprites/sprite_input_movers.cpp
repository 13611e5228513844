// Input-driven behaviours: KeyMove (four keys within bounds), Mouse (glued to the pointer plus the map
// camera) and Button (hover and press rows, sounds, clicks), their starters, and ButtonClicked. They read
// the keyboard and mouse state of the frame's poll.
#include <algorithm>

#include "input/input_devices.h"
#include "input/input_state.h"
#include "maps/map_state.h"
#include "pylengine/sprite_engine.h"
#include "sprites/sprite_behaviours.h"
#include "sprites/sprite_motion.h"

namespace pyl {

using namespace motion;

namespace {

// The frame rows of a button.
constexpr std::int32_t kRowUp = 0;
constexpr std::int32_t kRowOver = 1;
constexpr std::int32_t kRowPressed = 2;

void PlayButtonSound(void (*play)(std::int32_t), std::uint8_t slot) {
    if (slot > 0 && play != nullptr) play(slot);
}

}  // namespace

StepOutcome StepKeyMove(std::int32_t /*sprite*/, SpriteRecord& r, float delta) {
    const KeyboardState& keys = InputContext::Current().Input.Keyboard;
    r.MoveDirection = 8;
    if (KeyIsDown(keys, r.KeyUp)) {
        r.Y = std::max(r.Y - r.YDir * delta, r.YMin);
        r.MoveDirection = 0;
    } else if (KeyIsDown(keys, r.KeyDown)) {
        r.Y = std::min(r.Y + r.YDir * delta, r.YMax);
        r.MoveDirection = 4;
    }
    // A diagonal move reports the horizontal direction.
    if (KeyIsDown(keys, r.KeyLeft)) {
        r.X = std::max(r.X - r.XDir * delta, r.XMin);
        r.MoveDirection = 6;
    } else if (KeyIsDown(keys, r.KeyRight)) {
        r.X = std::min(r.X + r.XDir * delta, r.XMax);
        r.MoveDirection = 2;
    }
    return StepOutcome::GoOn;
}

StepOutcome StepMouse(std::int32_t /*sprite*/, SpriteRecord& r, float /*delta*/) {
    const MouseState& mouse = InputContext::Current().Input.Mouse;
    const MapState& map = MapContext::Current().Map;
    // Clamped after the camera is added, so bounds equal to the screen keep it on screen.
    r.X = std::clamp(mouse.X + r.OffsetX + map.CameraX, r.XMin, std::max(r.XMin, r.XMax));
    r.Y = std::clamp(mouse.Y + r.OffsetY + map.CameraY, r.YMin, std::max(r.YMin, r.YMax));
    return StepOutcome::GoOn;
}

StepOutcome StepButton(std::int32_t sprite, SpriteRecord& r, float /*delta*/) {
    const MouseState& mouse = InputContext::Current().Input.Mouse;
    const bool over = IsSpriteOverBox(SpriteContext::Current().Sprites, sprite, mouse.X, mouse.Y, 1.0F, 1.0F);
    if (IsMouseButton1Down(mouse) == 0) {
        r.DownSoundPlayed = false;
        if (!over) {
            r.YFrame = kRowUp;
            r.ButtonState = 0;
            r.OverSoundPlayed = false;
        } else if (r.ButtonState == 1 && mouse.ButtonsLost) {
            // Let go by a lost focus or a failed read, not by the player: no click.
            r.YFrame = kRowUp;
            r.ButtonState = 0;
        } else if (r.ButtonState == 1) {
            // Released over the button while it showed pressed: a click.
            r.ButtonClickedFlag = true;
            r.YFrame = kRowUp;
            r.ButtonState = 0;
            PlayButtonSound(SpriteContext::Current().PlaySound, r.UpSFXChannel);
        } else {
            r.YFrame = kRowOver;
            if (!r.OverSoundPlayed && r.OverSFXChannel > 0) {
                PlayButtonSound(SpriteContext::Current().PlaySound, r.OverSFXChannel);
                r.OverSoundPlayed = true;
            }
        }
    } else if (over) {
        r.YFrame = kRowPressed;
        r.ButtonState = 1;
        if (!r.DownSoundPlayed) {
            r.DownSoundPlayed = true;
            PlayButtonSound(SpriteContext::Current().PlaySound, r.DownSFXChannel);
        }
    } else {
        r.YFrame = kRowUp;
        r.ButtonState = 0;
    }
    return StepOutcome::GoOn;
}

void SpriteEngine::KeyMove(std::int32_t sprite, float xDir, float yDir, std::int32_t keyLeft, std::int32_t keyUp,
                           std::int32_t keyRight, std::int32_t keyDown, float xMin, float yMin, float xMax,
                           float yMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.XDir = xDir;
        r.YDir = yDir;
        r.KeyLeft = keyLeft;
        r.KeyUp = keyUp;
        r.KeyRight = keyRight;
        r.KeyDown = keyDown;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.EngineType = 23;
        UpdateMoveDirection(r);
    });
}

void SpriteEngine::Mouse(std::int32_t sprite, float xOffset, float yOffset, float xMin, float yMin, float xMax,
                         float yMax) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.OffsetX = xOffset;
        r.OffsetY = yOffset;
        StoreBounds(r, {xMin, yMin, xMax, yMax});
        r.EngineType = 32;
    });
}

void SpriteEngine::Button(std::int32_t sprite, std::uint8_t upSFXChannel, std::uint8_t overSFXChannel,
                          std::uint8_t downSFXChannel) {
    Starting(sprite, [&](SpriteRecord& r) {
        r.UpSFXChannel = upSFXChannel;
        r.OverSFXChannel = overSFXChannel;
        r.DownSFXChannel = downSFXChannel;
        r.SavedEngineType = 0;
        r.Delay = 0;
        r.AnimMode = 0;
        r.TurnOffOnExpiry = 0;
        r.ButtonState = 0;
        r.ButtonClickedFlag = false;
        r.UpSoundPlayed = false;
        r.OverSoundPlayed = false;
        r.DownSoundPlayed = false;
        r.EngineType = 24;
    });
}

std::int32_t SpriteEngine::ButtonClicked() {
    SpriteStore& store = sprite_fields::Store();
    for (std::int32_t s = 1; s <= store.SpriteTotal; ++s) {
        SpriteRecord& r = store.SpriteRecords[static_cast<std::size_t>(s)];
        if (r.Enabled == 1 && r.ButtonClickedFlag) {
            r.ButtonClickedFlag = false;
            return s;
        }
    }
    return 0;
}

}  // namespace pyl
